#pragma once
// Parameterised tests named after their cases: the name is what the case's PrintTo writes in the log, so the two
// always agree. A case type named this way prints letters, digits and '_' only.
#include <gtest/gtest.h>

#include <string>

struct PrintedName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return ::testing::PrintToString(info.param);
    }
};
