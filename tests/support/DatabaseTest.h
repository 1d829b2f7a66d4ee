/*
 * Runs each test of a suite once per backend: the macro supplies both values, SetUp stops the
 * server run when no server is available, and fresh creates databases for the current backend in
 * the fixture's own folder.
 */
#pragma once
// Base of tests that run on every backend: the embedded engine always, the server when the
// environment names one (and must, when FB_TEST_REQUIRE_SERVER is set).

#include "support/TestDatabases.h"

#include <gtest/gtest.h>

namespace testing_support {

class DatabaseTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // FAIL and GTEST_SKIP both return from here, and gtest then leaves out the test body, so
        // tests need no check of their own.
        if (GetParam() == Backend::Server && !serverAvailable()) {
            if (serverRequired())
                FAIL() << "FB_TEST_REQUIRE_SERVER is set but FB_TEST_SERVER_PASSWORD is not";
            GTEST_SKIP() << "no Firebird server configured (FB_TEST_SERVER_PASSWORD)";
        }
    }

    // A test using two databases of one kind should give them different names, as they share the
    // folder.
    fb::ConnectionParams fresh(db::DatabaseKind kind, const QString &name = QString())
    {
        return freshDatabase(kind, GetParam(), folder_, name);
    }

    ScratchFolder folder_;
};

inline std::string backendParamName(const ::testing::TestParamInfo<Backend> &info)
{
    return backendName(info.param);
}

} // namespace testing_support

#define INSTANTIATE_FOR_BACKENDS(suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Backends, suite,                                                                  \
                             ::testing::Values(testing_support::Backend::Embedded,                             \
                                               testing_support::Backend::Server),                              \
                             testing_support::backendParamName)
