/*
 * Checks the built-in text shaders in two ways. The first test compares the properties each shader
 * declares with the text engine's own name list and searches the program text for the uniforms it
 * has to read. The second compiles and links every program on a real OpenGL ES 3 context inside a
 * child process, which reports its result through the exit code. Both tests run over the same
 * table of cases.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <set>
#include <string>
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Shaders/UIStencilPropertyNames.h"
#include "Tools/DataTool/Shaders/TypesetShaderSources.h"

namespace
{
std::set<std::string> ListedNames()
{
// Each macro reduces a row of the included list to its third argument and a comma, so the include
// expands to the array's initializers. Both must be defined before the include, and shader names
// and property names end up in one set.
#define TYP_SHADER_PROPERTY(position, token, name) name,
#define TYP_SHADER_NAME(position, token, name) name,
    const char* const names[] = {
#include "Typeset/ShaderPropertyList.inc"
    };
    return std::set<std::string>(std::begin(names), std::end(names));
}

// The name serves as the expected name of the parsed form and as the label in failure traces.
struct Case
{
    TypesetShaderKind kind;
    const char* name;
    // Properties the program must read as uniforms.
    std::vector<const char*> read;
};

const Case kCases[] = {
    {kTypesetDistanceFieldShader, "Typeset/Distance Field",
     {"_MainTex", "_ClipRect", "_FaceColor", "_FaceDilate", "_OutlineColor", "_OutlineWidth", "_OutlineSoftness",
      "_WeightNormal", "_WeightBold", "_GradientScale", "_ScaleRatioA", "_VertexOffsetX", "_VertexOffsetY"}},
    {kTypesetBitmapShader, "Typeset/Bitmap", {"_MainTex", "_ClipRect", "_FaceColor", "_VertexOffsetX"}},
    {kTypesetSpriteShader, "Typeset/Sprite", {"_MainTex", "_ClipRect", "_UseClipRect"}},
};

TEST(TypesetShaderSources, PropertiesAreTheTextEnginesListAndTheProgramsReadThem)
{
    const std::set<std::string> listed = ListedNames();
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        SerializedShaderObject shader;
        std::string error;
        ASSERT_TRUE(MakeTypesetShader(c.kind, shader, error)) << error;
        EXPECT_EQ(c.name, std::string(shader.m_ParsedForm->m_Name.c_str()));
        std::set<std::string> declared;
        for (const SerializedProperty& property : shader.m_ParsedForm->m_PropInfo.m_Props)
        {
            // The check goes one way: every declared property has to be in the list, but the list
            // may hold names that this shader does not declare.
            EXPECT_EQ(1u, listed.count(property.m_Name.c_str())) << property.m_Name.c_str();
            declared.insert(property.m_Name.c_str());
        }
        // The masks' stencil state reaches every text shader.
        for (const char* stencil : {kUIStencilRefProperty, kUIStencilCompProperty, kUIStencilOpProperty,
                                    kUIStencilReadMaskProperty, kUIStencilWriteMaskProperty, kUIColorMaskProperty})
            EXPECT_EQ(1u, declared.count(stencil)) << stencil;
        const std::string program = TypesetShaderProgram(c.kind);
        for (const char* name : c.read)
        {
            EXPECT_EQ(1u, declared.count(name)) << name;
            // The space before and the semicolon after the name make it match as a whole word: "
            // _FaceColor;" is found in "uniform vec4 _FaceColor;" but not in a longer name that
            // merely starts the same way.
            EXPECT_NE(std::string::npos, program.find(std::string(" ") + name + ";")) << name << " is not a uniform";
        }
    }
}

// Returns void because the ASSERT macros leave the function with a plain return. The caller
// therefore has to ask GoogleTest whether anything failed.
void CompileAndLinkEachProgram()
{
    EAGLContext* context = EAGLContext::Create(EAGLContext::kEAGLRenderingAPIOpenGLES3);
    ASSERT_NE(nullptr, context) << "no OpenGL ES 3 context";
    ASSERT_TRUE(EAGLContext::SetCurrentContext(context));
    // The GL functions are looked up by name at run time, after the context has been made current.
    // The assertion below the lookups stops the test before a null pointer could be called.
    const auto gl = [](const char* name) { return eglGetProcAddress(name); };
    const auto createShader = reinterpret_cast<GLuint (*)(GLenum)>(gl("glCreateShader"));
    const auto shaderSource =
        reinterpret_cast<void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*)>(gl("glShaderSource"));
    const auto compileShader = reinterpret_cast<void (*)(GLuint)>(gl("glCompileShader"));
    const auto getShaderiv = reinterpret_cast<void (*)(GLuint, GLenum, GLint*)>(gl("glGetShaderiv"));
    const auto getShaderInfoLog = reinterpret_cast<void (*)(GLuint, GLsizei, GLsizei*, GLchar*)>(gl("glGetShaderInfoLog"));
    const auto createProgram = reinterpret_cast<GLuint (*)()>(gl("glCreateProgram"));
    const auto attachShader = reinterpret_cast<void (*)(GLuint, GLuint)>(gl("glAttachShader"));
    const auto linkProgram = reinterpret_cast<void (*)(GLuint)>(gl("glLinkProgram"));
    const auto getProgramiv = reinterpret_cast<void (*)(GLuint, GLenum, GLint*)>(gl("glGetProgramiv"));
    ASSERT_TRUE(createShader && shaderSource && compileShader && getShaderiv && getShaderInfoLog && createProgram &&
                attachShader && linkProgram && getProgramiv);
    {
        // The check itself can fail.
        const GLchar* broken = "#version 300 es\nvoid main() { undeclared = 1.0; }\n";
        const GLuint shader = createShader(GL_FRAGMENT_SHADER);
        shaderSource(shader, 1, &broken, nullptr);
        compileShader(shader);
        // Starts at the opposite of the expected answer, so the query itself has to write
        // GL_FALSE. The loop below does the same the other way round, starting at 0 and expecting
        // GL_TRUE.
        GLint compiled = GL_TRUE;
        getShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        EXPECT_EQ(GL_FALSE, compiled);
    }
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string program = TypesetShaderProgram(c.kind);
        // GLSL ES requires the #version directive to come first, so the stage's define is inserted
        // at the start of the second line. Without any newline, npos + 1 wraps to 0 and the define
        // would go to the front.
        const size_t afterVersion = program.find('\n') + 1;
        const GLuint linked = createProgram();
        for (const auto& stage : {std::make_pair(GL_VERTEX_SHADER, "#define VERTEX 1\n"),
                                  std::make_pair(GL_FRAGMENT_SHADER, "#define FRAGMENT 1\n")})
        {
            // One text holds both stages, and the define selects which is compiled. Inserting into
            // a copy matters: otherwise the fragment pass would still carry the VERTEX define of
            // the pass before it.
            const std::string text = std::string(program).insert(afterVersion, stage.second);
            const GLchar* source = text.c_str();
            const GLuint shader = createShader(stage.first);
            shaderSource(shader, 1, &source, nullptr);
            compileShader(shader);
            GLint compiled = 0;
            getShaderiv(shader, GL_COMPILE_STATUS, &compiled);
            // Zeroed, so the failure message prints an empty log if the driver writes none.
            char log[1024] = {};
            getShaderInfoLog(shader, sizeof(log), nullptr, log);
            EXPECT_EQ(GL_TRUE, compiled) << stage.second << log;
            // Attached even after a failed compile, since EXPECT continues; the link check then
            // reports a failure for that program too.
            attachShader(linked, shader);
        }
        linkProgram(linked);
        GLint ok = 0;
        getProgramiv(linked, GL_LINK_STATUS, &ok);
        EXPECT_EQ(GL_TRUE, ok);
    }
    // The context is released from the thread before it is deleted, so that it is not destroyed
    // while current.
    EAGLContext::SetCurrentContext(nullptr);
    delete context;
}

// Each stage of each program compiles and the two link, on the GL ES 3 of these machines. In a child:
// the display stays open for the process, and the renderer's threads would not follow into the player
// children that later tests of the program fork, whose frames then wait for them.
TEST(TypesetShaderSources, TheProgramsCompileAndLink)
{
    // Assertion failures recorded in the child do not reach the parent, so they are turned into
    // exit code 1, which fails the expected code 0. _exit ends the child without running exit
    // handlers or static destructors. The empty pattern accepts whatever the child prints.
    EXPECT_EXIT(
        {
            CompileAndLinkEachProgram();
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace
