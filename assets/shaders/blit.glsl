// Full-screen copy of _MainTex, tinted by _Color: the plain screen pass and the base of effects.
uniform sampler2D _MainTex;
uniform vec4 _Color = vec4(1.0);

#stage vertex
layout(location = 0) in vec3 a_position;  // x, y in 0..1; z is the frustum corner index
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = vec4(a_position.xy * 2.0 - 1.0, 0.0, 1.0);
}

#stage fragment
in vec2 v_uv;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_uv) * _Color;
}
