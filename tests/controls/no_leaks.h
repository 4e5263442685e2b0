#pragma once
// A fixture's first member: it takes what the layer holds alive when the test starts and expects
// it back once everything the test made (its form, its controls) is gone.

#include "tests/form/form_test_helpers.h"

namespace control_test {

struct NoLeaks {
    form_test::LiveResources before;
    ~NoLeaks() { before.ExpectUnchanged(); }
};

}  // namespace control_test
