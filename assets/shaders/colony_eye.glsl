// One eye of a colony cell, drawn from the sprite's quad: an outlined white, a pupil with a glint,
// and an optional lid (_Lid 0 open .. 1 shut) in the body's colour.
uniform mat4 engine_View;
uniform mat4 engine_Projection;
uniform vec4 _Color = vec4(1.0, 0.99, 0.95, 1.0);
uniform vec4 _PupilColor = vec4(0.1, 0.11, 0.16, 1.0);
uniform vec4 _OutlineColor = vec4(0.1, 0.11, 0.16, 1.0);
uniform vec4 _LidColor = vec4(0.4, 0.7, 0.3, 1.0);
uniform vec4 _Look = vec4(0.08, -0.12, 0.0, 0.0);  // pupil offset, xy in eye radii
uniform float _PupilSize = 0.5;
uniform float _Outline = 0.2;
uniform float _Lid = 0.0;

#stage vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_p;
out vec4 v_color;
void main() {
  v_p = a_uv * 2.0 - 1.0;
  v_color = a_color;
  gl_Position = engine_Projection * engine_View * vec4(a_position, 1.0);
}

#stage fragment
in vec2 v_p;
in vec4 v_color;
out vec4 fragColor;

float Disc(float r, float radius, float aa) { return 1.0 - smoothstep(radius - aa, radius, r); }

void main() {
  float r = length(v_p);
  float aa = max(fwidth(r) * 1.5, 1e-3);
  float alpha = Disc(r, 1.0, aa);
  if (alpha <= 0.0) discard;

  float inner = 1.0 - _Outline;
  vec3 white = _Color.rgb * (1.0 - 0.16 * smoothstep(-0.1, 0.9, -v_p.y + 0.3 * v_p.x));
  vec2 pp = v_p - _Look.xy;
  float pupil = Disc(length(pp), _PupilSize * inner, aa);
  vec3 eye = mix(white, _PupilColor.rgb, pupil);
  float glint = Disc(length(pp - vec2(-0.32, 0.34) * _PupilSize), 0.3 * _PupilSize, aa);
  eye = mix(eye, vec3(1.0), glint * pupil);

  // The lid comes down from the top, its edge slightly curved.
  float lidEdge = 1.0 - 2.0 * _Lid + 0.18 * v_p.x * v_p.x;
  float lid = _Lid > 0.0 ? smoothstep(lidEdge - aa, lidEdge + aa, v_p.y) : 0.0;
  eye = mix(eye, _LidColor.rgb * (0.9 + 0.2 * v_p.y), lid);
  float lidLine = _Lid > 0.0 ? 1.0 - smoothstep(0.0, 2.5 * aa + 0.05, abs(v_p.y - lidEdge)) : 0.0;

  float outline = max(smoothstep(inner - aa, inner, r), lidLine);
  eye = mix(eye, _OutlineColor.rgb, outline);
  fragColor = vec4(eye, alpha) * v_color;
}
