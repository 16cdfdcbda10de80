// The render demo's slime: soft blobs summed in a float target (_BlobTex, red channel) are cut at a
// threshold and shaded from a darker rim to a lighter core, over the scene picture (_MainTex).
uniform sampler2D _MainTex;
uniform sampler2D _BlobTex;
uniform vec4 _Color = vec4(0.62, 0.86, 0.42, 1.0);
uniform vec4 _RimColor = vec4(0.23, 0.45, 0.2, 1.0);
uniform float _Threshold = 0.5;

#stage vertex
layout(location = 0) in vec3 a_position;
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
  vec4 scene = texture(_MainTex, v_uv);
  float field = texture(_BlobTex, v_uv).r;
  float inside = smoothstep(_Threshold - 0.02, _Threshold + 0.02, field);
  float depth = smoothstep(_Threshold, _Threshold + 0.8, field);
  vec3 slime = mix(_RimColor.rgb, _Color.rgb, depth);
  fragColor = vec4(mix(scene.rgb, slime, inside * _Color.a), 1.0);
}
