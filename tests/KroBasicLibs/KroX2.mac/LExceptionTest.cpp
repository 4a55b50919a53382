#include "LException.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

std::basic_string<unsigned char> PascalText(size_t length, unsigned char fill)
{
    std::basic_string<unsigned char> text(length + 1, fill);
    text[0] = static_cast<unsigned char>(length);
    return text;
}

} // namespace

TEST(LException, TextAndCode)
{
    try {
        LException::Throw(-43);
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), -43);
        EXPECT_STREQ(e.what(), "");
    }
    const auto full = PascalText(255, 'x');
    try {
        LException::Throw(-50, full.c_str());
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), std::string(254, 'x'));
        EXPECT_EQ(dynamic_cast<const LException&>(e).GetErrorString()[0], 255);
    }
    LException copy(1, PascalText(3, 'a').c_str());
    LException assigned;
    assigned = copy;
    copy.SetErrorString(nullptr);
    copy.SetErrorCode(2);
    EXPECT_STREQ(copy.what(), "");
    EXPECT_EQ(assigned.GetErrorCode(), 1);
    EXPECT_STREQ(assigned.what(), "aaa");
}

TEST(LException, WhatFromTwoThreads)
{
    const LException shared(1, PascalText(255, 'y').c_str());
    size_t lengths[2] = {};
    std::thread first([&] { lengths[0] = std::string(shared.what()).size(); });
    std::thread second([&] { lengths[1] = std::string(shared.what()).size(); });
    first.join();
    second.join();
    EXPECT_EQ(lengths[0], 254u);
    EXPECT_EQ(lengths[1], 254u);
}
