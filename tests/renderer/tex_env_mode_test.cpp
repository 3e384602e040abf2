// The texture-environment settings: codes to combiner values on a real context, and the lines
// for codes and argument numbers outside their tables.
#include "prism_fixture.h"

#include <functional>

namespace {

// Calls the setters with integer codes and reads the outcome back from OpenGL, so the checks rest
// on the driver's state and not on anything the renderer remembers. Accepted codes run as one
// parameterised test over a table of settings. Rejected input runs in loops that compare the
// complete log, which is emptied before each case. Codes that pass the renderer's tables but that
// OpenGL refuses have a test of their own, since they show up only through glGetError.
int Env(GLenum parameter) {
    // A refused query leaves the variable untouched, and -1 matches none of the expected values.
    GLint value = -1;
    glGetTexEnviv(GL_TEXTURE_ENV, parameter, &value);
    return value;
}

float EnvFloat(GLenum parameter) {
    GLfloat value = -1;
    glGetTexEnvfv(GL_TEXTURE_ENV, parameter, &value);
    return value;
}

class TexEnvModeTest : public PrismTest {
protected:
    void SetUp() override {
        PrismTest::SetUp();
        env = gfx->GetTexEnvMode();
        // Lines written while the renderer starts are dropped, so a test can compare the whole log
        // with its own lines.
        engine.log.lines.clear();
    }
    ITexEnvMode* env = nullptr;
};

// A setter, the parameter it sets, its code and the value OpenGL must then hold.
struct Setting {
    // Serves both as the printed value and as the source of the test's name, so it must be unique
    // and hold only letters, digits and spaces.
    const char* what;
    std::function<void(ITexEnvMode*)> set;
    GLenum parameter;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const Setting& s, std::ostream* out) { *out << s.what; }

class TexEnvSettingTest : public TexEnvModeTest, public ::testing::WithParamInterface<Setting> {};

TEST_P(TexEnvSettingTest, CodeSelectsItsValue) {
    const Setting& s = GetParam();
    // Starting from GL_COMBINE means that modes 0 to 2 must really change the value to pass.
    env->SetMode(3);
    s.set(env);
    EXPECT_EQ(Env(s.parameter), s.expected);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    EXPECT_TRUE(engine.log.lines.empty());
}

// The parentheses of the inner call protect its commas, so SET(SetSourceRGB(2, 0)) is still one
// macro argument.
#define SET(call) [](ITexEnvMode* e) { e->call; }

// In the source and operand rows the first number is the combiner argument and the second is the
// code: "source rgb 2 0" puts code 0, GL_TEXTURE, into GL_SOURCE2_RGB.
INSTANTIATE_TEST_SUITE_P(
    Tables, TexEnvSettingTest,
    ::testing::Values(
        Setting{"mode 0", SET(SetMode(0)), GL_TEXTURE_ENV_MODE, GL_REPLACE},
        Setting{"mode 1", SET(SetMode(1)), GL_TEXTURE_ENV_MODE, GL_ADD},
        Setting{"mode 2", SET(SetMode(2)), GL_TEXTURE_ENV_MODE, GL_MODULATE},
        Setting{"mode 3", SET(SetMode(3)), GL_TEXTURE_ENV_MODE, GL_COMBINE},
        Setting{"rgb 0", SET(SetCombineRGB(0)), GL_COMBINE_RGB, GL_REPLACE},
        Setting{"rgb 1", SET(SetCombineRGB(1)), GL_COMBINE_RGB, GL_ADD},
        Setting{"rgb 2", SET(SetCombineRGB(2)), GL_COMBINE_RGB, GL_ADD_SIGNED},
        Setting{"rgb 3", SET(SetCombineRGB(3)), GL_COMBINE_RGB, GL_MODULATE},
        Setting{"rgb 4", SET(SetCombineRGB(4)), GL_COMBINE_RGB, GL_SUBTRACT},
        Setting{"rgb 5", SET(SetCombineRGB(5)), GL_COMBINE_RGB, GL_INTERPOLATE},
        Setting{"rgb 6", SET(SetCombineRGB(6)), GL_COMBINE_RGB, GL_DOT3_RGB},
        Setting{"rgb 7", SET(SetCombineRGB(7)), GL_COMBINE_RGB, GL_DOT3_RGBA},
        Setting{"alpha 4", SET(SetCombineALPHA(4)), GL_COMBINE_ALPHA, GL_SUBTRACT},
        Setting{"alpha 5", SET(SetCombineALPHA(5)), GL_COMBINE_ALPHA, GL_INTERPOLATE},
        Setting{"source rgb 2 0", SET(SetSourceRGB(2, 0)), GL_SOURCE2_RGB, GL_TEXTURE},
        Setting{"source rgb 0 1", SET(SetSourceRGB(0, 1)), GL_SOURCE0_RGB, GL_PREVIOUS},
        Setting{"source rgb 1 2", SET(SetSourceRGB(1, 2)), GL_SOURCE1_RGB, GL_PRIMARY_COLOR},
        Setting{"source rgb 1 3", SET(SetSourceRGB(1, 3)), GL_SOURCE1_RGB, GL_CONSTANT},
        Setting{"source alpha 0 3", SET(SetSourceAlpha(0, 3)), GL_SOURCE0_ALPHA, GL_CONSTANT},
        Setting{"source alpha 2 1", SET(SetSourceAlpha(2, 1)), GL_SOURCE2_ALPHA, GL_PREVIOUS},
        Setting{"operand rgb 0 0", SET(SetOperandRGB(0, 0)), GL_OPERAND0_RGB, GL_SRC_COLOR},
        Setting{"operand rgb 1 1", SET(SetOperandRGB(1, 1)), GL_OPERAND1_RGB, GL_SRC_ALPHA},
        Setting{"operand rgb 2 2", SET(SetOperandRGB(2, 2)), GL_OPERAND2_RGB,
                GL_ONE_MINUS_SRC_ALPHA},
        Setting{"operand alpha 1 1", SET(SetOperandAlpha(1, 1)), GL_OPERAND1_ALPHA, GL_SRC_ALPHA},
        Setting{"operand alpha 2 2", SET(SetOperandAlpha(2, 2)), GL_OPERAND2_ALPHA,
                GL_ONE_MINUS_SRC_ALPHA}),
    [](const ::testing::TestParamInfo<Setting>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameterised name, so
        // "source rgb 2 0" becomes "source_rgb_2_0".
        std::string name = info.param.what;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

// A wrong argument number does not cancel the call: it is logged, and the code is then applied to
// argument 0. The first two cases share the number 5 but use codes 2 and 0, so the value in
// GL_SOURCE0_RGB must follow the code and cannot be a fixed fallback.
TEST_F(TexEnvModeTest, WrongArgumentNumberIsLoggedAndUsesArgumentZero) {
    struct Case {
        std::function<void()> set;
        GLenum parameter;
        int expected;
        const char* line;
    };
    const Case cases[] = {
        {[&] { env->SetSourceRGB(5, 2); }, GL_SOURCE0_RGB, GL_PRIMARY_COLOR,
         "CTexEnvMode::GetSourceUnitRGB FAILED, Wrong unit number: 5"},
        {[&] { env->SetSourceRGB(5, 0); }, GL_SOURCE0_RGB, GL_TEXTURE,
         "CTexEnvMode::GetSourceUnitRGB FAILED, Wrong unit number: 5"},
        {[&] { env->SetSourceAlpha(-1, 1); }, GL_SOURCE0_ALPHA, GL_PREVIOUS,
         "CTexEnvMode::GetSourceUnitAlpha FAILED, Wrong unit number: -1"},
        {[&] { env->SetOperandRGB(3, 1); }, GL_OPERAND0_RGB, GL_SRC_ALPHA,
         "CTexEnvMode::GetOperandUnitRGB FAILED, Wrong unit number: 3"},
        {[&] { env->SetOperandAlpha(9, 2); }, GL_OPERAND0_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
         "CTexEnvMode::GetOperandUnitAlpha FAILED, Wrong unit number: 9"},
    };
    for (const Case& c : cases) {
        engine.log.lines.clear();
        c.set();
        // Comparing the whole list also proves that the valid code added no second line.
        EXPECT_EQ(engine.log.lines, std::vector<std::string>{c.line});
        EXPECT_EQ(Env(c.parameter), c.expected) << c.line;
    }
}

// Unlike a wrong argument number, a wrong code stops the call before it reaches OpenGL. When both
// are wrong, as in SetSourceRGB(5, 9), two lines appear, the argument number's first.
// SetScaleAlpha is listed here because it too only logs, even for 4.0, a scale that OpenGL would
// accept.
TEST_F(TexEnvModeTest, CodeOutsideItsTableIsLoggedAndSetsNothing) {
    struct Case {
        std::function<void()> set;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {[&] { env->SetMode(4); }, {"CTexEnvMode::SetMode FAILED, Error code: 4"}},
        {[&] { env->SetCombineRGB(8); }, {"CTexEnvMode::SetCombineRGB FAILED, Error code: 8"}},
        {[&] { env->SetCombineALPHA(-1); },
         {"CTexEnvMode::SetCombineALPHA FAILED, Error code: -1"}},
        {[&] { env->SetSourceRGB(1, 4); }, {"CTexEnvMode::SetSourceRGB FAILED, Error code: 4"}},
        {[&] { env->SetSourceAlpha(0, 7); }, {"CTexEnvMode::SetSourceAlpha FAILED, Error code: 7"}},
        {[&] { env->SetOperandRGB(0, 5); }, {"CTexEnvMode::SetOperandRGB FAILED, Error code: 5"}},
        {[&] { env->SetOperandAlpha(2, -3); },
         {"CTexEnvMode::SetOperandAlpha FAILED, Error code: -3"}},
        {[&] { env->SetSourceRGB(5, 9); },
         {"CTexEnvMode::GetSourceUnitRGB FAILED, Wrong unit number: 5",
          "CTexEnvMode::SetSourceRGB FAILED, Error code: 9"}},
        {[&] { env->SetScaleAlpha(4.0f); },
         {"CTexEnvMode::SetScaleAlpha FAILED, Function not implemented"}},
    };
    for (const Case& c : cases) {
        engine.log.lines.clear();
        // Made anew for each case, so the check below concerns this case's calls alone.
        GlSpy spy;
        c.set();
        EXPECT_EQ(engine.log.lines, c.lines);
        EXPECT_TRUE(spy.None()) << c.lines.back();
    }
    // 1.0 is OpenGL's initial value for this scale.
    EXPECT_EQ(EnvFloat(GL_ALPHA_SCALE), 1.0f) << "the alpha scale is never set";
}

TEST_F(TexEnvModeTest, ValuesOpenGLRefusesLeaveTheSettingAsItWas) {
    env->SetMode(3);
    // Puts a known value in place, so the refused codes 6 and 7 have something to leave unchanged.
    env->SetCombineALPHA(3);
    env->SetCombineALPHA(6);
    // glGetError also clears the error, so it is read after each refused call; otherwise an old
    // error could pass for the next one.
    EXPECT_EQ(glGetError(), (GLenum)GL_INVALID_ENUM) << "no dot product for alpha";
    EXPECT_EQ(Env(GL_COMBINE_ALPHA), GL_MODULATE);
    env->SetCombineALPHA(7);
    EXPECT_EQ(glGetError(), (GLenum)GL_INVALID_ENUM);
    EXPECT_EQ(Env(GL_COMBINE_ALPHA), GL_MODULATE);

    // Code 1 is GL_SRC_ALPHA, which OpenGL allows for alpha; code 0 is GL_SRC_COLOR, which it
    // allows only for the RGB operands.
    env->SetOperandAlpha(0, 1);
    env->SetOperandAlpha(0, 0);
    EXPECT_EQ(glGetError(), (GLenum)GL_INVALID_ENUM) << "no colour operand for alpha";
    EXPECT_EQ(Env(GL_OPERAND0_ALPHA), GL_SRC_ALPHA);
    // Codes 3 and 4 are inside the renderer's table, as no line is logged for them, so the refusal
    // comes from OpenGL. GL_SRC_COLOR is the initial value of this operand, which the test never
    // sets successfully.
    for (int code : {3, 4}) {
        env->SetOperandRGB(1, code);
        EXPECT_EQ(glGetError(), (GLenum)GL_INVALID_ENUM) << "destination operand " << code;
        EXPECT_EQ(Env(GL_OPERAND1_RGB), GL_SRC_COLOR);
    }
    EXPECT_TRUE(engine.log.lines.empty()) << "OpenGL's own errors are not read";
}

// OpenGL takes only 1, 2 and 4 as a scale. Setting two of them in turn shows that the second
// replaces the first.
TEST_F(TexEnvModeTest, ColourScaleIsSet) {
    env->SetScaleRGB(2.0f);
    EXPECT_EQ(EnvFloat(GL_RGB_SCALE), 2.0f);
    env->SetScaleRGB(4.0f);
    EXPECT_EQ(EnvFloat(GL_RGB_SCALE), 4.0f);
}

} // namespace
