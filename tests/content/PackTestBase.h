#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "data/ResourceArray.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

// Tests of the built-in pack: loads a list of its sheets, actions and pattern sets from the
// built assets with the file manager's loaders, and finds them again by name.
class PackTestBase : public ::testing::Test {
protected:
    void LoadPack(std::span<const char* const> sheets, std::span<const char* const> actions,
                  std::span<const char* const> patternSets);

    const CXFrame* Sheet(const std::string& name) const;
    const CXAction* Action(const std::string& name) const;
    const CXPatternMgr* Set(const std::string& name) const;

    testing_support::TestEngine m_engine;
    testing_support::LogCapture m_log;
    ResourceArray<CXFrame> m_sheets;
    ResourceArray<CXAction> m_actions;
    ResourceArray<CXPatternMgr> m_sets;

private:
    std::vector<std::string> m_setNames;
};
