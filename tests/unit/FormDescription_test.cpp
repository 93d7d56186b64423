// Form descriptions: the built-in ones parse, and broken ones raise instead of half-loading.
#include <gtest/gtest.h>

#include "platform/forms/Exceptions.h"
#include "platform/forms/FormDescription.h"
#include "platform/forms/Resources.h"

namespace {

TEST(FormDescription, BuiltInSaverFormHasItsPicturesAndFadeTimer) {
    plat::ResourceData data = plat::FindResource("Form1.dfm");
    ASSERT_TRUE(data);
    plat::FormObject form = plat::ParseFormDescription(std::string(reinterpret_cast<const char*>(data.data), data.size));
    EXPECT_EQ(form.name, "Form1");
    EXPECT_EQ(form.className, "TForm1");
    ASSERT_EQ(form.children.size(), 4u);
    EXPECT_EQ(form.children[3].name, "Timer1");
    EXPECT_EQ(form.children[3].properties[0], (std::pair<std::string, std::string>{"Interval", "100"}));
    for (int i = 0; i < 3; ++i) {
        std::string picture = form.children[i].properties.back().second;
        std::string file = plat::Unquote(picture.substr(picture.find(' ') + 1));
        EXPECT_TRUE(plat::FindResource(file)) << file;
    }
}

TEST(FormDescription, UnquoteDoublesQuotes) {
    EXPECT_EQ(plat::Unquote("'it''s'"), "it's");
    EXPECT_EQ(plat::Unquote("plain"), "plain");
    EXPECT_EQ(plat::Unquote("''"), "");
}

TEST(FormDescription, MalformedTextRaises) {
    const char* cases[] = {
        "",
        "object Form1: TForm1\n",                        // no end
        "end\n",                                         // end without object
        "object Form1\nend\n",                           // no class
        "Caption = 'x'\n",                               // property outside an object
        "object A: TA\nend\nobject B: TB\nend\n",         // two roots
        "object A: TA\n  Caption 'x'\nend\n",             // no '='
    };
    for (const char* text : cases) EXPECT_THROW(plat::ParseFormDescription(text), plat::Exception) << text;
}

}  // namespace
