#pragma once

#include "output_fixture.h"
#include "word_docs.h"

#include <memory>

// The Word road on the real server and a test office without text documents;
// no failure injected once a test ends.
class WordOfficeTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TEST_OFFICE();
        office_env::use();
        word_docs::close_text_documents();
        ausgabe = std::make_unique<output_test::Ausgabe>();
    }
    void TearDown() override {
        Automation::set_failure_hook(nullptr);
        ausgabe.reset();
        if (office_env::available()) {
            office_env::use();
            word_docs::close_text_documents();
        }
    }

    std::unique_ptr<output_test::Ausgabe> ausgabe;
};
