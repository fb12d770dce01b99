// WASI (preview 1) for the page, over an in-memory file system: the game reads its content and
// font from files the page fetched before it starts, and writes its outbox and device id into
// /data, which lives as long as the page. Standard output and error go to the console (and to
// `onLine`), each line as it ends; a line written to a file under /data/outbox/ goes to the
// console too, marked "outbox", so a player's tools show what the services would have been sent.
// Nothing here reaches the network.

const ERRNO = { SUCCESS: 0, BADF: 8, EXIST: 20, INVAL: 28, ISDIR: 31, NOENT: 44, NOSYS: 52,
  NOTDIR: 54, NOTEMPTY: 55, NOTSUP: 58 };
const FILETYPE = { DIRECTORY: 3, REGULAR_FILE: 4, CHARACTER_DEVICE: 2 };
const OFLAGS = { CREAT: 1, DIRECTORY: 2, EXCL: 4, TRUNC: 8 };
const FDFLAGS_APPEND = 1;

class ProcExit extends Error {
  constructor(code) {
    super(`exit ${code}`);
    this.code = code;
  }
}

class Node {
  constructor(dir) {
    this.dir = dir;
    this.children = dir ? new Map() : null;
    this.data = dir ? null : new Uint8Array(0);
    this.size = 0;
  }
  bytes() { return this.data.subarray(0, this.size); }
  reserve(n) {
    if (n <= this.data.length) return;
    const grown = new Uint8Array(Math.max(n, this.data.length * 2, 64));
    grown.set(this.data.subarray(0, this.size));
    this.data = grown;
  }
}

export class MemoryFileSystem {
  constructor() { this.root = new Node(true); }
  // Makes `path` (absolute) a file holding `bytes`, with its folders.
  writeFile(path, bytes) {
    const parts = path.split('/').filter(Boolean);
    let dir = this.root;
    for (const part of parts.slice(0, -1)) {
      if (!dir.children.has(part)) dir.children.set(part, new Node(true));
      dir = dir.children.get(part);
    }
    const file = new Node(false);
    file.data = bytes;
    file.size = bytes.length;
    dir.children.set(parts[parts.length - 1], file);
  }
  readFile(path) {
    const node = this.lookup(this.root, path);
    return node && !node.dir ? node.bytes() : null;
  }
  lookup(base, path) {
    let node = base;
    const stack = [];
    for (const part of path.split('/')) {
      if (part === '' || part === '.') continue;
      if (part === '..') { node = stack.pop() ?? this.root; continue; }
      if (!node.dir || !node.children.has(part)) return null;
      stack.push(node);
      node = node.children.get(part);
    }
    return node;
  }
  parentOf(base, path) {
    const parts = path.split('/').filter((p) => p && p !== '.');
    const name = parts.pop();
    const dir = this.lookup(base, parts.join('/'));
    return { dir: dir && dir.dir ? dir : null, name };
  }
}

class LineSink {
  constructor(write) { this.write = write; this.pending = ''; this.decoder = new TextDecoder(); }
  push(bytes) {
    this.pending += this.decoder.decode(bytes, { stream: true });
    let end;
    while ((end = this.pending.indexOf('\n')) >= 0) {
      this.write(this.pending.slice(0, end));
      this.pending = this.pending.slice(end + 1);
    }
  }
}

export class Wasi {
  // fs: a MemoryFileSystem; preopens: { '/content': '/content', ... } guest path → fs path.
  constructor({ fs, args = ['frostline'], env = {}, preopens = ['/'], onLine = () => {} }) {
    this.fs = fs;
    this.args = args;
    this.env = Object.entries(env).map(([k, v]) => `${k}=${v}`);
    this.memory = null;
    const stdout = new LineSink((line) => { console.log(line); onLine('out', line); });
    const stderr = new LineSink((line) => { console.error(line); onLine('err', line); });
    this.fds = [{ sink: stdout }, { sink: stdout }, { sink: stderr }];
    for (const path of preopens) {
      let node = fs.lookup(fs.root, path);
      if (!node) { fs.writeFile(`${path}/.keep`, new Uint8Array(0)); node = fs.lookup(fs.root, path); }
      this.fds.push({ node, preopen: path, path });
    }
    this.fds[0] = { sink: null };
    this.outbox = new LineSink((line) => console.info(`outbox ${line}`));
    this.imports = this.makeImports();
  }

  view() { return new DataView(this.memory.buffer); }
  bytes() { return new Uint8Array(this.memory.buffer); }
  string(ptr, len) { return new TextDecoder().decode(this.bytes().subarray(ptr, ptr + len)); }
  fd(n) { return this.fds[n] ?? null; }
  newFd(entry) {
    let n = this.fds.indexOf(undefined, 3);
    if (n < 0) n = this.fds.length;
    this.fds[n] = entry;
    return n;
  }

  writeStat(ptr, node) {
    const v = this.view();
    for (let i = 0; i < 64; i += 8) v.setBigUint64(ptr + i, 0n, true);
    v.setBigUint64(ptr + 8, BigInt(node ? (node.ino ??= Wasi.nextIno++) : 0), true);
    v.setUint8(ptr + 16, node ? (node.dir ? FILETYPE.DIRECTORY : FILETYPE.REGULAR_FILE)
      : FILETYPE.CHARACTER_DEVICE);
    v.setBigUint64(ptr + 24, 1n, true);
    v.setBigUint64(ptr + 32, BigInt(node && !node.dir ? node.size : 0), true);
  }

  makeImports() {
    const self = this;
    const w = {
      args_sizes_get(argc, size) {
        const v = self.view();
        v.setUint32(argc, self.args.length, true);
        v.setUint32(size, self.args.reduce((n, a) => n + new TextEncoder().encode(a).length + 1, 0), true);
        return ERRNO.SUCCESS;
      },
      args_get(argv, buf) { return self.putStrings(self.args, argv, buf); },
      environ_sizes_get(count, size) {
        const v = self.view();
        v.setUint32(count, self.env.length, true);
        v.setUint32(size, self.env.reduce((n, a) => n + new TextEncoder().encode(a).length + 1, 0), true);
        return ERRNO.SUCCESS;
      },
      environ_get(environ, buf) { return self.putStrings(self.env, environ, buf); },
      clock_res_get(id, res) { self.view().setBigUint64(res, 1000n, true); return ERRNO.SUCCESS; },
      clock_time_get(id, precision, time) {
        const ms = id === 0 ? Date.now() : performance.now();
        self.view().setBigUint64(time, BigInt(Math.round(ms * 1e6)), true);
        return ERRNO.SUCCESS;
      },
      random_get(ptr, len) {
        const bytes = self.bytes().subarray(ptr, ptr + len);
        for (let i = 0; i < len; i += 65536) crypto.getRandomValues(bytes.subarray(i, Math.min(len, i + 65536)));
        return ERRNO.SUCCESS;
      },
      proc_exit(code) { throw new ProcExit(code); },
      sched_yield() { return ERRNO.SUCCESS; },
      poll_oneoff() { return ERRNO.NOSYS; },
      fd_prestat_get(fd, buf) {
        const f = self.fd(fd);
        if (!f || !f.preopen) return ERRNO.BADF;
        const v = self.view();
        v.setUint8(buf, 0);
        v.setUint32(buf + 4, new TextEncoder().encode(f.preopen).length, true);
        return ERRNO.SUCCESS;
      },
      fd_prestat_dir_name(fd, path, len) {
        const f = self.fd(fd);
        if (!f || !f.preopen) return ERRNO.BADF;
        self.bytes().set(new TextEncoder().encode(f.preopen).subarray(0, len), path);
        return ERRNO.SUCCESS;
      },
      fd_fdstat_get(fd, buf) {
        const f = self.fd(fd);
        if (!f) return ERRNO.BADF;
        const v = self.view();
        v.setUint8(buf, f.node ? (f.node.dir ? FILETYPE.DIRECTORY : FILETYPE.REGULAR_FILE)
          : FILETYPE.CHARACTER_DEVICE);
        v.setUint16(buf + 2, f.append ? FDFLAGS_APPEND : 0, true);
        v.setBigUint64(buf + 8, 0xffffffffffffffffn, true);
        v.setBigUint64(buf + 16, 0xffffffffffffffffn, true);
        return ERRNO.SUCCESS;
      },
      fd_fdstat_set_flags(fd, flags) {
        const f = self.fd(fd);
        if (!f) return ERRNO.BADF;
        f.append = (flags & FDFLAGS_APPEND) !== 0;
        return ERRNO.SUCCESS;
      },
      fd_filestat_get(fd, buf) {
        const f = self.fd(fd);
        if (!f) return ERRNO.BADF;
        self.writeStat(buf, f.node ?? null);
        return ERRNO.SUCCESS;
      },
      fd_filestat_set_size(fd, size) {
        const f = self.fd(fd);
        if (!f || !f.node || f.node.dir) return ERRNO.BADF;
        const n = Number(size);
        f.node.reserve(n);
        if (n > f.node.size) f.node.data.fill(0, f.node.size, n);
        f.node.size = n;
        return ERRNO.SUCCESS;
      },
      fd_close(fd) {
        if (fd < 3 || !self.fd(fd)) return ERRNO.BADF;
        self.fds[fd] = undefined;
        return ERRNO.SUCCESS;
      },
      fd_sync() { return ERRNO.SUCCESS; },
      fd_datasync() { return ERRNO.SUCCESS; },
      fd_advise() { return ERRNO.SUCCESS; },
      fd_seek(fd, offset, whence, result) {
        const f = self.fd(fd);
        if (!f || !f.node || f.node.dir) return ERRNO.BADF;
        const base = whence === 0 ? 0 : whence === 1 ? f.pos : f.node.size;
        const pos = base + Number(offset);
        if (pos < 0) return ERRNO.INVAL;
        f.pos = pos;
        self.view().setBigUint64(result, BigInt(pos), true);
        return ERRNO.SUCCESS;
      },
      fd_tell(fd, result) {
        const f = self.fd(fd);
        if (!f || !f.node) return ERRNO.BADF;
        self.view().setBigUint64(result, BigInt(f.pos), true);
        return ERRNO.SUCCESS;
      },
      fd_write(fd, iovs, count, written) {
        const f = self.fd(fd);
        if (!f) return ERRNO.BADF;
        const v = self.view();
        let total = 0;
        for (let i = 0; i < count; ++i) {
          const ptr = v.getUint32(iovs + i * 8, true), len = v.getUint32(iovs + i * 8 + 4, true);
          const chunk = self.bytes().subarray(ptr, ptr + len);
          if (f.sink !== undefined) {
            f.sink?.push(chunk);
          } else if (f.node && !f.node.dir) {
            if (f.append) f.pos = f.node.size;
            f.node.reserve(f.pos + len);
            f.node.data.set(chunk, f.pos);
            f.pos += len;
            f.node.size = Math.max(f.node.size, f.pos);
            if (f.outbox) self.outbox.push(chunk.slice());
          } else {
            return ERRNO.BADF;
          }
          total += len;
        }
        v.setUint32(written, total, true);
        return ERRNO.SUCCESS;
      },
      fd_read(fd, iovs, count, read) {
        const f = self.fd(fd);
        if (!f) return ERRNO.BADF;
        const v = self.view();
        if (!f.node) { v.setUint32(read, 0, true); return ERRNO.SUCCESS; }
        if (f.node.dir) return ERRNO.ISDIR;
        let total = 0;
        for (let i = 0; i < count; ++i) {
          const ptr = v.getUint32(iovs + i * 8, true), len = v.getUint32(iovs + i * 8 + 4, true);
          const n = Math.max(0, Math.min(len, f.node.size - f.pos));
          self.bytes().set(f.node.data.subarray(f.pos, f.pos + n), ptr);
          f.pos += n;
          total += n;
          if (n < len) break;
        }
        v.setUint32(read, total, true);
        return ERRNO.SUCCESS;
      },
      fd_pread() { return ERRNO.NOSYS; },
      fd_pwrite() { return ERRNO.NOSYS; },
      fd_readdir(fd, buf, len, cookie, used) {
        const f = self.fd(fd);
        if (!f || !f.node || !f.node.dir) return ERRNO.NOTDIR;
        const entries = [['.', f.node], ['..', f.node], ...f.node.children];
        const v = self.view();
        let at = 0;
        for (let i = Number(cookie); i < entries.length; ++i) {
          const [name, node] = entries[i];
          const nameBytes = new TextEncoder().encode(name);
          const header = new Uint8Array(24);
          const hv = new DataView(header.buffer);
          hv.setBigUint64(0, BigInt(i + 1), true);
          hv.setBigUint64(8, BigInt(node.ino ??= Wasi.nextIno++), true);
          hv.setUint32(16, nameBytes.length, true);
          hv.setUint8(20, node.dir ? FILETYPE.DIRECTORY : FILETYPE.REGULAR_FILE);
          const record = new Uint8Array(24 + nameBytes.length);
          record.set(header);
          record.set(nameBytes, 24);
          const n = Math.min(record.length, len - at);
          self.bytes().set(record.subarray(0, n), buf + at);
          at += n;
          if (at >= len) break;
        }
        v.setUint32(used, at, true);
        return ERRNO.SUCCESS;
      },
      path_open(dirfd, dirflags, path, pathLen, oflags, rightsBase, rightsInh, fdflags, result) {
        const d = self.fd(dirfd);
        if (!d || !d.node || !d.node.dir) return ERRNO.BADF;
        const name = self.string(path, pathLen);
        let node = self.fs.lookup(d.node, name);
        if (node && (oflags & OFLAGS.EXCL) && (oflags & OFLAGS.CREAT)) return ERRNO.EXIST;
        if (!node) {
          if (!(oflags & OFLAGS.CREAT)) return ERRNO.NOENT;
          const { dir, name: leaf } = self.fs.parentOf(d.node, name);
          if (!dir || !leaf) return ERRNO.NOENT;
          node = new Node(false);
          dir.children.set(leaf, node);
        }
        if ((oflags & OFLAGS.DIRECTORY) && !node.dir) return ERRNO.NOTDIR;
        if ((oflags & OFLAGS.TRUNC) && !node.dir) node.size = 0;
        const full = `${d.path}/${name}`.replace(/\/+/g, '/');
        const entry = { node, pos: 0, path: full, append: (fdflags & FDFLAGS_APPEND) !== 0,
          outbox: !node.dir && full.startsWith('/data/outbox/') };
        self.view().setUint32(result, self.newFd(entry), true);
        return ERRNO.SUCCESS;
      },
      path_filestat_get(dirfd, flags, path, pathLen, buf) {
        const d = self.fd(dirfd);
        if (!d || !d.node) return ERRNO.BADF;
        const node = self.fs.lookup(d.node, self.string(path, pathLen));
        if (!node) return ERRNO.NOENT;
        self.writeStat(buf, node);
        return ERRNO.SUCCESS;
      },
      path_filestat_set_times() { return ERRNO.SUCCESS; },
      path_create_directory(dirfd, path, pathLen) {
        const d = self.fd(dirfd);
        if (!d || !d.node) return ERRNO.BADF;
        const name = self.string(path, pathLen);
        if (self.fs.lookup(d.node, name)) return ERRNO.EXIST;
        const { dir, name: leaf } = self.fs.parentOf(d.node, name);
        if (!dir) return ERRNO.NOENT;
        dir.children.set(leaf, new Node(true));
        return ERRNO.SUCCESS;
      },
      path_remove_directory(dirfd, path, pathLen) {
        const d = self.fd(dirfd);
        if (!d || !d.node) return ERRNO.BADF;
        const name = self.string(path, pathLen);
        const node = self.fs.lookup(d.node, name);
        if (!node) return ERRNO.NOENT;
        if (!node.dir) return ERRNO.NOTDIR;
        if (node.children.size) return ERRNO.NOTEMPTY;
        const { dir, name: leaf } = self.fs.parentOf(d.node, name);
        dir.children.delete(leaf);
        return ERRNO.SUCCESS;
      },
      path_unlink_file(dirfd, path, pathLen) {
        const d = self.fd(dirfd);
        if (!d || !d.node) return ERRNO.BADF;
        const name = self.string(path, pathLen);
        const node = self.fs.lookup(d.node, name);
        if (!node) return ERRNO.NOENT;
        if (node.dir) return ERRNO.ISDIR;
        const { dir, name: leaf } = self.fs.parentOf(d.node, name);
        dir.children.delete(leaf);
        return ERRNO.SUCCESS;
      },
      path_rename(fromfd, from, fromLen, tofd, to, toLen) {
        const a = self.fd(fromfd), b = self.fd(tofd);
        if (!a || !a.node || !b || !b.node) return ERRNO.BADF;
        const src = self.fs.parentOf(a.node, self.string(from, fromLen));
        const dst = self.fs.parentOf(b.node, self.string(to, toLen));
        if (!src.dir || !src.dir.children.has(src.name) || !dst.dir) return ERRNO.NOENT;
        dst.dir.children.set(dst.name, src.dir.children.get(src.name));
        src.dir.children.delete(src.name);
        return ERRNO.SUCCESS;
      },
      path_readlink() { return ERRNO.INVAL; },
      path_symlink() { return ERRNO.NOTSUP; },
      path_link() { return ERRNO.NOTSUP; },
      sock_accept() { return ERRNO.NOTSUP; },
      sock_recv() { return ERRNO.NOTSUP; },
      sock_send() { return ERRNO.NOTSUP; },
      sock_shutdown() { return ERRNO.NOTSUP; },
    };
    return { wasi_snapshot_preview1: w };
  }

  putStrings(list, ptrs, buf) {
    const v = this.view();
    let at = buf;
    list.forEach((s, i) => {
      const bytes = new TextEncoder().encode(s);
      v.setUint32(ptrs + i * 4, at, true);
      this.bytes().set(bytes, at);
      this.bytes()[at + bytes.length] = 0;
      at += bytes.length + 1;
    });
    return ERRNO.SUCCESS;
  }
}
Wasi.nextIno = 1;
export { ProcExit };
