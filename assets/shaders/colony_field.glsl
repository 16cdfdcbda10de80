// A cell's share of the colony's merged body, summed additively into a float target: a smooth bump
// (1 − r²)³ over the sprite's quad. The vertex colour carries the cell's weights of the body's
// colours. Written as (w·√f, √f) so the additive blend (src·a + dst) sums w·f in rgb and f in alpha.
uniform mat4 engine_View;
uniform mat4 engine_Projection;
uniform vec4 _Color = vec4(1.0);
uniform float _Strength = 1.0;

#stage vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_offset;
out vec4 v_weights;
void main() {
  v_offset = a_uv * 2.0 - 1.0;
  v_weights = a_color * _Color;
  gl_Position = engine_Projection * engine_View * vec4(a_position, 1.0);
}

#stage fragment
in vec2 v_offset;
in vec4 v_weights;
out vec4 fragColor;
void main() {
  float x = clamp(1.0 - dot(v_offset, v_offset), 0.0, 1.0);
  float root = sqrt(x * x * x * _Strength);
  fragColor = vec4(v_weights.rgb * root, root);
}
