// Line strips: vertex colours (interpolated along the strip) times _Color; uv.x runs along the line.
uniform mat4 engine_View;
uniform mat4 engine_Projection;
uniform sampler2D _MainTex;
uniform vec4 _Color = vec4(1.0);

#stage vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color * _Color;
  gl_Position = engine_Projection * engine_View * vec4(a_position, 1.0);
}

#stage fragment
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_uv) * v_color;
}
