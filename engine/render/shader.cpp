// Splitting a shader file into its stages, compiling, linking and reading the uniform table.
#include "engine/render/shader.h"

#include <fstream>
#include <sstream>

#include "engine/render/gl.h"

namespace engine {

namespace {

// Turns one source text into a linked GL program and then serves its uniforms by name. LoadFile
// reads the file and hands its text to FromSource, which splits it into two stage bodies, compiles
// each, links them and records every active uniform outside the gl_ names with its location and
// initial value. The name lookup and the setters then work from that table instead of asking GL
// again. A failure at any step releases the GL objects made so far and returns null with the
// message in the error string.
struct Stages {
  std::string vertex;
  std::string fragment;
};

// Each stage gets the shared lines plus its own, with #line so GL's messages quote file line numbers.
bool SplitStages(std::string_view source, Stages* out, std::string* error) {
  // Text gathers here until the first #stage line; after that current points at a stage body, so
  // shared stops growing and both stages receive the same prefix.
  std::string shared = "#line 1\n";
  std::string* current = &shared;
  bool sawVertex = false, sawFragment = false;
  int lineNo = 0;
  size_t pos = 0;
  // The condition is <= so that the text after the last newline, even when empty, still counts as
  // a line. The loop ends because pos then becomes size + 1.
  while (pos <= source.size()) {
    size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(pos, end - pos);
    ++lineNo;
    if (line.starts_with("#stage")) {
      // Skips the six characters of "#stage". Trimming the blanks around the rest, and the '\r'
      // left by Windows line ends, lets the name compare exactly.
      std::string_view which = line.substr(6);
      while (!which.empty() && (which.front() == ' ' || which.front() == '\t')) which.remove_prefix(1);
      while (!which.empty() && (which.back() == ' ' || which.back() == '\r')) which.remove_suffix(1);
      std::string* target = nullptr;
      if (which == "vertex") {
        target = &out->vertex;
        sawVertex = true;
      } else if (which == "fragment") {
        target = &out->fragment;
        sawFragment = true;
      } else {
        *error = "line " + std::to_string(lineNo) + ": unknown stage '" + std::string(which) +
                 "' (expected vertex or fragment)";
        return false;
      }
      *target = shared + "#line " + std::to_string(lineNo + 1) + "\n";
      current = target;
    } else if (line.starts_with("#version")) {
      // The loader writes the version itself; keep the line count.
      current->append("\n");
    } else {
      current->append(line).append("\n");
    }
    pos = end + 1;
  }
  if (!sawVertex || !sawFragment) {
    *error = "needs both a '#stage vertex' and a '#stage fragment' section";
    return false;
  }
  return true;
}

// GL's reported length includes the terminating zero, so the buffer is sized with it and the loop
// then strips it together with trailing newlines. A length of zero gives an empty string.
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(size_t(length > 0 ? length : 0), '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(size_t(length > 0 ? length : 0), '\0');
  if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

GLuint CompileStage(GLenum kind, const std::string& body, const std::string& name, std::string* error) {
  const std::string source = "#version 330 core\n" + body;
  const char* text = source.c_str();
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    *error = name + ": " + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage failed to compile:\n" +
             ShaderLog(shader);
    // The log has to be read before this, since it belongs to the shader object. Zero is never a
    // valid shader name, so callers can test it as failure.
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Bools share Int because glUniform1i sets them too. Types that end up as Other stay in the table
// with their location, but no default is read for them and SetVector ignores them.
UniformType ToUniformType(GLenum type) {
  switch (type) {
    case GL_FLOAT: return UniformType::Float;
    case GL_FLOAT_VEC2: return UniformType::Vec2;
    case GL_FLOAT_VEC3: return UniformType::Vec3;
    case GL_FLOAT_VEC4: return UniformType::Vec4;
    case GL_INT:
    case GL_BOOL: return UniformType::Int;
    case GL_FLOAT_MAT4: return UniformType::Mat4;
    case GL_SAMPLER_2D: return UniformType::Sampler2D;
    default: return UniformType::Other;
  }
}

}  // namespace

std::shared_ptr<Shader> Shader::LoadFile(const std::string& path, std::string* error) {
  // Binary mode keeps the bytes as they are on disk; the '\r' this may leave on a #stage line is
  // trimmed in SplitStages.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": shader file not found";
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return FromSource(path, text.str(), error);
}

std::shared_ptr<Shader> Shader::FromSource(const std::string& name, std::string_view source, std::string* error) {
  std::string localError;
  // Gives the helpers a string to write to even when the caller passes null for error.
  std::string& err = error ? *error : localError;
  Stages stages;
  if (!SplitStages(source, &stages, &err)) {
    // SplitStages knows only line numbers, so the name is added here; CompileStage already puts it
    // into its own messages.
    err = name + ": " + err;
    return nullptr;
  }
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, stages.vertex, name, &err);
  if (!vs) return nullptr;
  const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, stages.fragment, name, &err);
  if (!fs) {
    glDeleteShader(vs);
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Attribute slots are fixed so every primitive's vertex layout fits every shader.
  glBindAttribLocation(program, 0, "a_position");
  // Bindings take effect only at link time, so they must all come before glLinkProgram.
  glBindAttribLocation(program, 1, "a_uv");
  glBindAttribLocation(program, 2, "a_color");
  glBindAttribLocation(program, 3, "a_normal");
  glLinkProgram(program);
  // An attached shader is only marked for deletion; GL frees it when the program goes. Doing this
  // before the status check covers both the good and the failed link.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    err = name + ": link failed:\n" + ProgramLog(program);
    glDeleteProgram(program);
    return nullptr;
  }

  // The constructor is private, so make_shared cannot reach it. Once program_ is set the Shader
  // owns the program, and its destructor deletes it.
  std::shared_ptr<Shader> shader(new Shader());
  shader->name_ = name;
  shader->program_ = program;
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char buf[256];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, GLuint(i), sizeof buf, &length, &size, &type, buf);
    ShaderUniform u;
    u.name.assign(buf, size_t(length));
    // Built-in variables can be listed as active too, but they have no location that could be set.
    if (u.name.starts_with("gl_")) continue;
    // GL reports an array as "weights[0]"; dropping three characters leaves "weights". The
    // location below is still queried with the untouched buf.
    if (u.name.ends_with("[0]")) u.name.resize(u.name.size() - 3);
    u.location = glGetUniformLocation(program, buf);
    u.type = ToUniformType(type);
    // Straight after linking, uniforms hold their GLSL initialisers or zero, so this must run
    // before anything sets a value. The 16 floats in defaults are enough for the largest type read
    // here, a mat4.
    if (u.type == UniformType::Int || u.type == UniformType::Sampler2D)
      glGetUniformiv(program, u.location, &u.defaultInt);
    else if (u.type != UniformType::Other)
      glGetUniformfv(program, u.location, u.defaults);
    // The size before push_back is the index the uniform is about to get. The name must be copied
    // into the map first, because the next line moves u away.
    shader->byName_.emplace(u.name, shader->uniforms_.size());
    shader->uniforms_.push_back(std::move(u));
  }
  return shader;
}

Shader::~Shader() {
  // Needs the GL context that owns the program to be current, as any GL call does.
  if (program_) glDeleteProgram(program_);
}

const ShaderUniform* Shader::FindUniform(std::string_view name) const {
  // The map's transparent hash and comparison accept a string_view, so no temporary string is
  // built. The returned pointer refers into uniforms_ and lives no longer than the Shader.
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &uniforms_[it->second];
}

int Shader::Location(std::string_view name) const {
  const ShaderUniform* u = FindUniform(name);
  return u ? u->location : -1;
}

void Shader::Use() const { glUseProgram(program_); }

void Shader::SetFloat(std::string_view name, float v) const {
  if (const int loc = Location(name); loc >= 0) glUniform1f(loc, v);
}

void Shader::SetInt(std::string_view name, int v) const {
  if (const int loc = Location(name); loc >= 0) glUniform1i(loc, v);
}

void Shader::SetVector(std::string_view name, Vector4 v) const {
  const ShaderUniform* u = FindUniform(name);
  if (!u) return;
  // The declared type decides how many components are sent: (1, 2, 3, 4) reaches a vec2 as (1, 2).
  // Int, matrix and sampler uniforms are left untouched.
  switch (u->type) {
    case UniformType::Float: glUniform1f(u->location, v.x); break;
    case UniformType::Vec2: glUniform2f(u->location, v.x, v.y); break;
    case UniformType::Vec3: glUniform3f(u->location, v.x, v.y, v.z); break;
    case UniformType::Vec4: glUniform4f(u->location, v.x, v.y, v.z, v.w); break;
    default: break;
  }
}

void Shader::SetColor(std::string_view name, Color c) const { SetVector(name, {c.r, c.g, c.b, c.a}); }

void Shader::SetMatrix(std::string_view name, const Matrix4x4& m) const {
  // GL_FALSE means no transposing, so m.m is taken as column-major, the order GLSL uses.
  if (const int loc = Location(name); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}

}  // namespace engine
