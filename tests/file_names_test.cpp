// SPDX-License-Identifier: MIT
// File names: UTF-8 in, the system's own name out; Windows' UTF-16 command line in UTF-8.
#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace curvfit {
namespace {

struct utf16_case {
    std::u16string utf16;
    std::string utf8;
};

TEST(Utf8FromUtf16, EncodesEveryLengthAndReplacesLoneSurrogates) {
    const utf16_case cases[] = {
        {u"", ""},
        {u"data.xy", "data.xy"},
        {u"données.xy", "données.xy"},  // two bytes
        {u"数据.xy", "数据.xy"},        // three bytes
        {u"😀.xy", "😀.xy"},              // four bytes, from a surrogate pair
        {u"\uFFFF\u0800\u07FF\u0080\u007F", "\xEF\xBF\xBF\xE0\xA0\x80\xDF\xBF\xC2\x80\x7F"},
        {std::u16string(1, char16_t{0xD800}), "\uFFFD"},          // a high surrogate alone
        {std::u16string(1, char16_t{0xDC00}) + u"a", "\uFFFDa"},  // a low surrogate alone
        {std::u16string(1, char16_t{0xDBFF}) + u"a", "\uFFFDa"},  // a high one, then no low one
    };
    for (const utf16_case& c : cases) EXPECT_EQ(utf8_from_utf16(c.utf16), c.utf8) << c.utf8;
}

#ifdef _WIN32

TEST(FilePath, GivesWindowsTheSameCharacters) {
    EXPECT_EQ(file_path("données.xy").native(), L"données.xy");
    EXPECT_EQ(file_path("sub/data.xy").native(), L"sub/data.xy");
    // The reserved device names keep their meaning.
    EXPECT_EQ(file_path("NUL").native(), L"NUL");
    EXPECT_TRUE(file_path("\xFF not UTF-8").empty());
}

TEST(FilePath, GivesALongNameInTheFormWithoutALengthLimit) {
    const std::string a(200, 'a'), b(200, 'b'), c(200, 'c');
    const std::wstring native = file_path(a + "/" + b + "/../" + c + "/data.xy").native();
    ASSERT_TRUE(native.starts_with(LR"(\\?\)"));
    // Absolute, with backslashes and without the ".." step, as that form must be written.
    const std::wstring tail(L"\\" + std::wstring(200, L'a') + L"\\" + std::wstring(200, L'c') +
                            L"\\data.xy");
    EXPECT_TRUE(native.ends_with(tail));
    EXPECT_EQ(native.find(L'/'), std::wstring::npos);
    EXPECT_EQ(native.find(L".."), std::wstring::npos);
}

#else

TEST(FilePath, KeepsTheBytesOnPosixSystems) {
    const std::string names[] = {"data.xy", "données.xy", "\xFF\xFE not UTF-8",
                                 std::string(3000, 'a')};
    for (const std::string& name : names) EXPECT_EQ(file_path(name).native(), name);
}

#endif

}  // namespace
}  // namespace curvfit
