#pragma once

#include "FigureCheck.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <optional>

namespace testing_support {

// The base of the tests that save, edit, void, reverse, receive, split,
// count or import documents: `Base` (DbTest, ProgramTest or a fixture built
// on them) with the figure check held across every test. The check is taken
// once the database is set up; the row builders of Fixtures.h re-base it as
// they arrange rows, and a fixture or test that arranges figures or
// documents with its own SQL calls figureCheck().rebase() afterwards. TearDown
// holds every stored figure (shipment line yards, shipped, received,
// committed, on order, on hand) to what "Rebuild Inventory Numbers"
// computes, as it stood before: a posting that left a figure wrong fails
// the test, naming the row and both figures.
//
//   class ShipmentTest : public DocumentTest<ProgramTest> { … };
template <typename Base = DbTest>
class DocumentTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!::testing::Test::HasFatalFailure() && !::testing::Test::IsSkipped())
            m_figures.emplace(this->conn());
    }

    void TearDown() override
    {
        if (m_figures && !::testing::Test::HasFatalFailure() && !::testing::Test::IsSkipped()) {
            EXPECT_TRUE(m_figures->unchanged()) << "The stored figures no longer hold to the rebuild as they did "
                                                   "when the test began.";
        }
        m_figures.reset();
        Base::TearDown();
    }

    // The check the test runs under: re-base it after arranging rows by hand.
    FigureCheck& figureCheck() { return *m_figures; }

private:
    std::optional<RunningFigureCheck> m_figures;
};

} // namespace testing_support
