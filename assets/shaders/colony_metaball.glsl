// The colony's merged body over the scene picture. _FieldTex holds the summed cell bumps (alpha) and
// their colour weights (rgb: main group, split-off group, power-up flash); where the field passes
// _Threshold the slime is drawn: palette colours, a lit dome from the field's slope, a dark rim and
// outline, a gloss highlight, the slime texture, and a soft shadow on the ground. The eyes
// (_OverlayTex, premultiplied) go on top. _breathing (0..1) swells the body a little and warms its core.
uniform sampler2D _MainTex;
uniform sampler2D _FieldTex;
uniform sampler2D _OverlayTex;
uniform sampler2D _SlimeTex;
uniform vec4 _SlimeTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform float _breathing = 0.0;

uniform vec4 _Color = vec4(0.49, 0.85, 0.34, 1.0);       // the main group
uniform vec4 _OtherColor = vec4(0.43, 0.55, 0.66, 1.0);  // split-off groups
uniform vec4 _PowerColor = vec4(1.0, 0.88, 0.4, 1.0);    // the power-up wave
uniform vec4 _SpotColor = vec4(1.0, 0.97, 0.9, 1.0);     // what texture red turns into, by _Spots
uniform vec4 _HighlightColor = vec4(1.0, 1.0, 0.95, 1.0);
uniform float _Threshold = 0.6;
uniform float _Swell = 0.12;        // how much lower the threshold sits at full breath
uniform float _Depth = 0.7;         // field above the threshold over which the dome rises
uniform float _Bump = 2.0;          // slope of the dome's rim → normal
uniform float _Lumps = 0.6;         // slope of the raw field → normal: each cell a soft lump
uniform float _NormalReach = 0.004; // slope reach, in screen heights
uniform float _RimShade = 0.55;
uniform float _Outline = 0.7;
uniform float _Gloss = 0.55;
uniform float _Shininess = 28.0;
uniform float _Blotch = 0.25;       // texture red darkens
uniform float _Spots = 0.0;         // texture red paints _SpotColor
uniform float _Bubbles = 0.45;      // texture green shines
uniform float _Grain = 0.12;        // texture blue
uniform float _Shadow = 0.35;
uniform float _ShadowOffset = 0.006; // in screen heights, down and to the right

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

float FieldAt(vec2 uv) { return textureLod(_FieldTex, uv, 0.0).a; }

void main() {
  vec3 color = texture(_MainTex, v_uv).rgb;
  vec4 field = texture(_FieldTex, v_uv);
  float F = field.a;
  float aa = max(fwidth(F), 1e-4);
  float T = _Threshold * (1.0 - _Swell * _breathing);
  float h = smoothstep(T, T + _Depth, F);
  // Slopes from the pixel derivatives (nearly free), scaled to a reach of _NormalReach screen heights
  // so the look is the same at any resolution. A pillow: the dome h rises over the rim and is flat
  // inside, with the cells as gentle lumps of the raw field.
  float reach = 2.0 * _NormalReach * float(textureSize(_MainTex, 0).y);
  vec2 slope = (vec2(dFdx(h), dFdy(h)) * _Bump + vec2(dFdx(F), dFdy(F)) * _Lumps) * reach;

  // Heights in uv: one screen height is 1 in v, width/height in u.
  vec2 texel = 1.0 / vec2(textureSize(_FieldTex, 0));
  vec2 perHeight = vec2(texel.x / texel.y, 1.0);

  // Far enough from every cell that neither the body nor its shadow reaches: the ground as it is.
  if (F < 0.08 * T) {
    fragColor = vec4(color, 1.0);
    return;
  }
  float shadow = FieldAt(v_uv + vec2(-1.0, 1.0) * perHeight * _ShadowOffset);
  color *= 1.0 - _Shadow * smoothstep(T * 0.4, T * 1.3, shadow);

  if (F > T - 2.0 * aa) {
    vec3 n = normalize(vec3(-slope, 1.0));

    vec3 w = field.rgb / max(F, 1e-4);
    vec3 base = (w.r * _Color.rgb + w.g * _OtherColor.rgb + w.b * _PowerColor.rgb) / max(w.r + w.g + w.b, 1e-4);

    vec4 tex = textureLod(_SlimeTex, v_uv * _SlimeTex_ST.xy + _SlimeTex_ST.zw, 0.0);
    base *= 1.0 - _Blotch * tex.r * (0.4 + 0.6 * h);
    base = mix(base, _SpotColor.rgb, _Spots * tex.r * smoothstep(0.1, 0.45, h));
    base *= 1.0 + (tex.b - 0.5) * _Grain;

    vec3 L = normalize(vec3(-0.45, 0.6, 0.66));
    float diffuse = 0.6 + 0.4 * max(dot(n, L), 0.0);
    vec3 slime = base * diffuse;
    slime = mix(slime, base * _RimShade, (1.0 - smoothstep(0.0, 0.4, h)) * 0.7);
    slime += base * (0.08 + 0.1 * _breathing) * h;
    float spec = pow(max(dot(n, normalize(L + vec3(0.0, 0.0, 1.0))), 0.0), _Shininess);
    slime += _HighlightColor.rgb * (spec * _Gloss + tex.g * _Bubbles * h * (0.7 + 0.3 * _breathing));
    float edge = 1.0 - smoothstep(T + aa, T + 4.0 * aa, F);
    slime = mix(slime, base * 0.3, edge * _Outline);

    color = mix(color, slime, smoothstep(T - aa, T + aa, F));
    // The eyes sit on cells, always inside the body.
    vec4 eyes = textureLod(_OverlayTex, v_uv, 0.0);
    color = eyes.rgb + color * (1.0 - eyes.a);
  }
  fragColor = vec4(color, 1.0);
}
