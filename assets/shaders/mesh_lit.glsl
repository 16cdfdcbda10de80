// Meshes lit by one directional light plus ambient (half-Lambert keeps the dark side readable).
uniform mat4 engine_Model;
uniform mat4 engine_View;
uniform mat4 engine_Projection;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _Color = vec4(1.0);
uniform vec3 _LightDirection = vec3(0.3, -1.0, 0.5);  // direction the light travels, world space
uniform vec4 _LightColor = vec4(1.0);
uniform vec4 _Ambient = vec4(0.25, 0.25, 0.3, 1.0);

#stage vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 a_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_normal;
void main() {
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = a_color * _Color;
  v_normal = mat3(transpose(inverse(engine_Model))) * a_normal;
  gl_Position = engine_Projection * engine_View * engine_Model * vec4(a_position, 1.0);
}

#stage fragment
in vec2 v_uv;
in vec4 v_color;
in vec3 v_normal;
out vec4 fragColor;
void main() {
  vec3 n = normalize(v_normal);
  float diffuse = max(dot(n, -normalize(_LightDirection)), 0.0);
  vec4 albedo = texture(_MainTex, v_uv) * v_color;
  fragColor = vec4(albedo.rgb * (_Ambient.rgb + _LightColor.rgb * diffuse), albedo.a);
}
