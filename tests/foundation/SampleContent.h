#pragma once

#include <string>

#include "engine/Content/ContentRoot.h"
#include "tests/support/EngineTest.h"

#include "app/Sample/SampleDefinitions.h"



// Points the resources at the sample content for the test's run.
class SampleContentTest : public testing_support::EngineTest {
protected:
    SampleContentTest() { engine::ContentRoot::Set(CAMPER_FOUNDATION_TEST_CONTENT); }
    void TearDown() override {
        EngineTest::TearDown();
        engine::ContentRoot::Set({});
    }
};
