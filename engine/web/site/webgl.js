// The OpenGL ES 3.0 calls the renderer makes, over a WebGL2 context. GL names (the numbers the
// game holds) map to WebGL objects in tables; pointers are offsets into the module's memory,
// read through views made at the time of the call (memory can grow between calls).
export function makeGl(gl, getMemory, getExports) {
  const objects = [null];  // name → object; 0 is "none"
  const free = [];
  const locations = [null];
  const locationIds = new Map();  // program name → Map(uniform name → location id)
  let versionPtr = 0;

  const name = (object) => {
    const n = free.length ? free.pop() : objects.length;
    objects[n] = object;
    return n;
  };
  const obj = (n) => objects[n] ?? null;
  const release = (n) => { if (n) { objects[n] = null; free.push(n); } };
  const u8 = () => new Uint8Array(getMemory().buffer);
  const i32 = (ptr) => new DataView(getMemory().buffer).getInt32(ptr, true);
  const setI32 = (ptr, v) => new DataView(getMemory().buffer).setInt32(ptr, v, true);
  const f32 = (ptr, count) => new Float32Array(getMemory().buffer, ptr, count);
  const cString = (ptr) => {
    const bytes = u8();
    let end = ptr;
    while (bytes[end]) ++end;
    return new TextDecoder().decode(bytes.subarray(ptr, end));
  };
  const putString = (text, size, lengthPtr, out) => {
    const bytes = new TextEncoder().encode(text ?? '');
    const n = Math.max(0, Math.min(bytes.length, size - 1));
    if (size > 0) { u8().set(bytes.subarray(0, n), out); u8()[out + n] = 0; }
    if (lengthPtr) setI32(lengthPtr, n);
  };
  const genNames = (make) => (n, ptr) => {
    for (let i = 0; i < n; ++i) setI32(ptr + 4 * i, name(make()));
  };
  const deleteNames = (destroy) => (n, ptr) => {
    for (let i = 0; i < n; ++i) {
      const id = i32(ptr + 4 * i);
      if (id && objects[id]) { destroy(objects[id]); release(id); }
    }
  };
  const BYTES_PER_PIXEL = { 0x1903: 1, 0x8227: 2, 0x1907: 3, 0x1908: 4 };  // RED, RG, RGB, RGBA

  return {
    glActiveTexture: (t) => gl.activeTexture(t),
    glAttachShader: (p, s) => gl.attachShader(obj(p), obj(s)),
    glBindBuffer: (t, b) => gl.bindBuffer(t, obj(b)),
    glBindFramebuffer: (t, f) => gl.bindFramebuffer(t, obj(f)),
    glBindRenderbuffer: (t, r) => gl.bindRenderbuffer(t, obj(r)),
    glBindTexture: (t, x) => gl.bindTexture(t, obj(x)),
    glBindVertexArray: (v) => gl.bindVertexArray(obj(v)),
    glBlendFuncSeparate: (a, b, c, d) => gl.blendFuncSeparate(a, b, c, d),
    glBlitFramebuffer: (a, b, c, d, e, f, g, h, m, fl) => gl.blitFramebuffer(a, b, c, d, e, f, g, h, m, fl),
    glBufferData: (t, size, ptr, usage) => {
      if (ptr) gl.bufferData(t, u8(), usage, ptr, size);
      else gl.bufferData(t, size, usage);
    },
    glCheckFramebufferStatus: (t) => gl.checkFramebufferStatus(t),
    glClear: (m) => gl.clear(m),
    glClearColor: (r, g, b, a) => gl.clearColor(r, g, b, a),
    glCompileShader: (s) => gl.compileShader(obj(s)),
    glCreateProgram: () => name(gl.createProgram()),
    glCreateShader: (t) => name(gl.createShader(t)),
    glCullFace: (m) => gl.cullFace(m),
    glDeleteBuffers: deleteNames((b) => gl.deleteBuffer(b)),
    glDeleteFramebuffers: deleteNames((f) => gl.deleteFramebuffer(f)),
    glDeleteProgram: (p) => { if (p) { gl.deleteProgram(obj(p)); locationIds.delete(p); release(p); } },
    glDeleteRenderbuffers: deleteNames((r) => gl.deleteRenderbuffer(r)),
    glDeleteShader: (s) => { if (s) { gl.deleteShader(obj(s)); release(s); } },
    glDeleteTextures: deleteNames((t) => gl.deleteTexture(t)),
    glDeleteVertexArrays: deleteNames((v) => gl.deleteVertexArray(v)),
    glDepthFunc: (f) => gl.depthFunc(f),
    glDepthMask: (m) => gl.depthMask(!!m),
    glDisable: (c) => gl.disable(c),
    glDrawArrays: (m, first, count) => gl.drawArrays(m, first, count),
    glDrawArraysInstanced: (m, first, count, n) => gl.drawArraysInstanced(m, first, count, n),
    glDrawElementsInstanced: (m, count, type, offset, n) => gl.drawElementsInstanced(m, count, type, offset, n),
    glEnable: (c) => gl.enable(c),
    glEnableVertexAttribArray: (i) => gl.enableVertexAttribArray(i),
    glFinish: () => gl.finish(),
    glFramebufferRenderbuffer: (t, a, rt, r) => gl.framebufferRenderbuffer(t, a, rt, obj(r)),
    glFrontFace: (m) => gl.frontFace(m),
    glGenBuffers: genNames(() => gl.createBuffer()),
    glGenFramebuffers: genNames(() => gl.createFramebuffer()),
    glGenRenderbuffers: genNames(() => gl.createRenderbuffer()),
    glGenTextures: genNames(() => gl.createTexture()),
    glGenVertexArrays: genNames(() => gl.createVertexArray()),
    glGenerateMipmap: (t) => gl.generateMipmap(t),
    glGetIntegerv: (pname, ptr) => {
      const v = gl.getParameter(pname);
      setI32(ptr, typeof v === 'number' ? v : v ? 1 : 0);
    },
    glGetProgramInfoLog: (p, size, len, out) => putString(gl.getProgramInfoLog(obj(p)), size, len, out),
    glGetProgramiv: (p, pname, ptr) => {
      if (pname === 0x8b84) setI32(ptr, (gl.getProgramInfoLog(obj(p)) ?? '').length + 1);  // INFO_LOG_LENGTH
      else { const v = gl.getProgramParameter(obj(p), pname); setI32(ptr, typeof v === 'number' ? v : v ? 1 : 0); }
    },
    glGetShaderInfoLog: (s, size, len, out) => putString(gl.getShaderInfoLog(obj(s)), size, len, out),
    glGetShaderiv: (s, pname, ptr) => {
      if (pname === 0x8b84) setI32(ptr, (gl.getShaderInfoLog(obj(s)) ?? '').length + 1);
      else { const v = gl.getShaderParameter(obj(s), pname); setI32(ptr, typeof v === 'number' ? v : v ? 1 : 0); }
    },
    // The renderer asks for the version to choose GLSL ES; WebGL2 is OpenGL ES 3.0.
    glGetString: (which) => {
      if (which !== 0x1f02) return 0;  // GL_VERSION
      if (!versionPtr) {
        const text = new TextEncoder().encode(`OpenGL ES 3.0 (${gl.getParameter(gl.VERSION)})\0`);
        versionPtr = getExports().malloc(text.length);
        u8().set(text, versionPtr);
      }
      return versionPtr;
    },
    glGetUniformLocation: (p, namePtr) => {
      const uniform = cString(namePtr);
      let table = locationIds.get(p);
      if (!table) locationIds.set(p, table = new Map());
      if (table.has(uniform)) return table.get(uniform);
      const location = gl.getUniformLocation(obj(p), uniform);
      const id = location ? locations.push(location) - 1 : -1;
      table.set(uniform, id);
      return id;
    },
    glLinkProgram: (p) => gl.linkProgram(obj(p)),
    glPixelStorei: (pname, v) => gl.pixelStorei(pname, v),
    glReadPixels: (x, y, w, h, format, type, ptr) =>
      gl.readPixels(x, y, w, h, format, type, u8(), ptr),
    glRenderbufferStorage: (t, f, w, h) => gl.renderbufferStorage(t, f, w, h),
    glRenderbufferStorageMultisample: (t, s, f, w, h) => gl.renderbufferStorageMultisample(t, s, f, w, h),
    glShaderSource: (s, count, strings, lengths) => {
      let source = '';
      for (let i = 0; i < count; ++i) {
        const ptr = i32(strings + 4 * i);
        const len = lengths ? i32(lengths + 4 * i) : -1;
        source += len < 0 ? cString(ptr) : new TextDecoder().decode(u8().subarray(ptr, ptr + len));
      }
      gl.shaderSource(obj(s), source);
    },
    glTexImage2D: (t, level, internal, w, h, border, format, type, ptr) => {
      if (!ptr) { gl.texImage2D(t, level, internal, w, h, border, format, type, null); return; }
      const size = w * h * (BYTES_PER_PIXEL[format] ?? 4) + 3 * h;  // rows may be padded to 4
      gl.texImage2D(t, level, internal, w, h, border, format, type,
        u8().subarray(ptr, Math.min(u8().length, ptr + size)));
    },
    glTexParameteri: (t, pname, v) => gl.texParameteri(t, pname, v),
    glUniform1i: (l, v) => gl.uniform1i(locations[l] ?? null, v),
    glUniform2f: (l, x, y) => gl.uniform2f(locations[l] ?? null, x, y),
    glUniform3f: (l, x, y, z) => gl.uniform3f(locations[l] ?? null, x, y, z),
    glUniform3fv: (l, n, ptr) => gl.uniform3fv(locations[l] ?? null, f32(ptr, 3 * n)),
    glUniform4fv: (l, n, ptr) => gl.uniform4fv(locations[l] ?? null, f32(ptr, 4 * n)),
    glUniformMatrix3fv: (l, n, tr, ptr) => gl.uniformMatrix3fv(locations[l] ?? null, !!tr, f32(ptr, 9 * n)),
    glUniformMatrix4fv: (l, n, tr, ptr) => gl.uniformMatrix4fv(locations[l] ?? null, !!tr, f32(ptr, 16 * n)),
    glUseProgram: (p) => gl.useProgram(obj(p)),
    glVertexAttribDivisor: (i, d) => gl.vertexAttribDivisor(i, d),
    glVertexAttribPointer: (i, size, type, norm, stride, offset) =>
      gl.vertexAttribPointer(i, size, type, !!norm, stride, offset),
    glViewport: (x, y, w, h) => gl.viewport(x, y, w, h),
  };
}
