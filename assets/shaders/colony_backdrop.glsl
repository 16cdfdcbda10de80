// The ground under the colony: a vertical blend of two palette colours, mottled soil and pebbles from
// _GroundTex (r mottling, g pebbles, b grain), darker towards the edges.
uniform mat4 engine_View;
uniform mat4 engine_Projection;
uniform sampler2D _GroundTex;
uniform vec4 _GroundTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _Color = vec4(0.16, 0.22, 0.2, 1.0);        // top
uniform vec4 _BottomColor = vec4(0.09, 0.13, 0.13, 1.0);
uniform vec4 _PebbleColor = vec4(0.24, 0.3, 0.27, 1.0);
uniform float _Vignette = 0.35;

#stage vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = engine_Projection * engine_View * vec4(a_position, 1.0);
}

#stage fragment
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  vec4 tex = texture(_GroundTex, fract(v_uv * _GroundTex_ST.xy + _GroundTex_ST.zw));
  vec3 ground = mix(_BottomColor.rgb, _Color.rgb, smoothstep(0.0, 1.0, v_uv.y));
  ground *= 0.85 + 0.3 * tex.r;
  ground = mix(ground, _PebbleColor.rgb * (0.9 + 0.2 * tex.r), tex.g * 0.6);
  ground *= 0.95 + 0.1 * tex.b;
  vec2 c = v_uv - 0.5;
  ground *= 1.0 - _Vignette * smoothstep(0.2, 0.75, length(c * vec2(1.4, 1.0)));
  fragColor = vec4(ground, 1.0) * v_color;
}
