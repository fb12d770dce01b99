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
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // scale in xy, offset in zw
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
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
  vec4 base = uColor * texture(uTexture, vUv);
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * highlight;
  fragColor = vec4(lit, base.a);
}
)";

// The sky: one triangle over the whole screen; each pixel looks up the gradient by the height
// of its viewing ray, so the horizon stays where the camera's pitch puts it.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = clamp(dir.y, -1.0, 1.0);
  fragColor = mix(uHorizon, up >= 0.0 ? uTop : uBottom, sqrt(abs(up)));
}
)";

// The interface: rectangles (sharp or rounded, by a distance to the edge), glyphs from a
// signed-distance font atlas, and sprite pictures, all in one vertex format.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // screen pixels, bottom-left origin
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;     // pixels from the rectangle's centre
layout(location = 4) in vec4 aShape;     // half width, half height, corner radius, mode
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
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
    c.a *= clamp(0.5 - d, 0.0, 1.0);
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
