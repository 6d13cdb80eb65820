#include <gtest/gtest.h>

#include <string>

#include "script/api/script_bindings.h"

namespace tessary {
namespace {

// A builtin is called in place; one that removes itself finishes its call with its captures intact,
// and a later call in the same run is a link error.
TEST(BuiltinCallTest, ABuiltinRemovingItselfFinishesItsCall) {
    ScriptBindings bindings;
    std::string captured(200, 'k');  // large enough to live outside the function object
    ScriptApiFunctions functions;
    functions.gameFunctions.push_back({"selfRemove", "int selfRemove();", [captured](BuiltinCall &c) {
                                           c.engine().removeSymbol("selfRemove");
                                           c.returnInt(int32_t(captured.size()));
                                       }});
    ASSERT_TRUE(bindings.setUp(std::move(functions)));
    bindings.engine().setRunFlag(true);
    bindings.errorText().clear();
    bindings.engine().compile("int (*again)() = selfRemove; conditionalResult = selfRemove(); again();");
    EXPECT_EQ(bindings.host().conditionalResult, 200);
    EXPECT_NE(bindings.errorText().find("Link error"), std::string::npos) << bindings.errorText();
    EXPECT_FALSE(bindings.engine().hasSymbol("selfRemove"));
}

}  // namespace
}  // namespace tessary
