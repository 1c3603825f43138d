#pragma once

#include "MasterDataFixture.h"
#include "TestWorkspace.h"
#include "platform/ui/Workspace.h"

#include <memory>

namespace testing_support {

// A master-data test with a workspace for the editor windows.
class EditorTest : public MasterDataTest {
protected:
    void TearDown() override
    {
        workspace.reset();
        MasterDataTest::TearDown();
    }

    // A fresh workspace and a user holding `permissions` signed in.
    void restart(const QStringList& permissions)
    {
        workspace.reset();
        settle();
        signIn(permissions);
        workspace = std::make_unique<TestWorkspace>();
    }

    // The editor F opened in a fresh workspace by a user holding `permissions`.
    template <typename F>
    F* openEditor(const QStringList& permissions = {})
    {
        restart(permissions);
        return ui::Workspace::open<F>().first;
    }

    std::unique_ptr<TestWorkspace> workspace;
};

} // namespace testing_support
