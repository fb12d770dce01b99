#include "engine/render/Shaders.h"

namespace fl::shaders {

const char* Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
              : "#version 330 core\n";
}

// Meshes: one directional light with ambient, a soft highlight so scoops look glossy, and the
// material's texture with its scale and scrolling offset.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// One instance per mesh renderer (MeshDrawList).
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aUvTransform;  // scale in xy, offset in zw
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec4 vColor;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vUv = aUv * aUvTransform.xy + aUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uToLight), 0.0);
  vec3 h = normalize(uToLight + normalize(uCameraPosition - vWorld));
  float highlight = pow(max(dot(n, h), 0.0), 40.0) * 0.18 * step(0.0, diffuse);
  vec4 base = vColor * texture(uTexture, vUv);
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * highlight;
  fragColor = vec4(lit, base.a);
}
)";

// The sky: one triangle over the whole screen; each pixel looks up the gradient by the height
// of its viewing ray, so the horizon stays where the camera's pitch puts it. The ray is linear
// across the screen before it is normalised, so the vertices work it out.
const char* const kSkyVertex = R"(
uniform mat3 uCameraRotation;
uniform vec2 uTanHalfFov;  // horizontal, vertical
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vRay = uCameraRotation * vec3(p * uTanHalfFov, 1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
  float up = clamp(normalize(vRay).y, -1.0, 1.0);
  fragColor = mix(uHorizon, up >= 0.0 ? uTop : uBottom, sqrt(abs(up)));
}
)";

// Particles: one quad per instance, its corners made from the vertex number (a strip of four),
// spread along the camera's right and up so it always faces the viewer; the fragments cut a
// round dot out of it with an edge one pixel soft.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 aCenterSize;  // world centre, width across
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vCorner = c;
  vColor = aColor;
  vec3 world = aCenterSize.xyz + (uRight * c.x + uUp * c.y) * (0.5 * aCenterSize.w);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float w = max(fwidth(d), 0.001);
  float cover = 1.0 - smoothstep(1.0 - w, 1.0, d);
  if (cover <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * cover);
}
)";

// The interface: rectangles (sharp or rounded, by a distance to the edge), glyphs from a
// signed-distance font atlas, and sprite pictures, all in one vertex format.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // on the canvas's plane (screen pixels, or canvas units)
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;     // from the rectangle's centre, in its own units
layout(location = 4) in vec4 aShape;     // half width, half height, corner radius, mode
uniform mat4 uTransform;                 // the plane to clip space
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uSprite;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (vShape.w < 0.5) {
    float r = vShape.z;
    vec2 q = abs(vLocal) - vShape.xy + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    // The edge is smoothed over one screen pixel, however the rectangle is turned or scaled.
    float pixel = max(length(vec2(dFdx(d), dFdy(d))), 1e-4);
    c.a *= clamp(0.5 - d / pixel, 0.0, 1.0);
  } else if (vShape.w < 1.5) {
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d), 0.001) * 0.7;
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
  } else {
    c *= texture(uSprite, vUv);
  }
  fragColor = c;
}
)";

}  // namespace fl::shaders
