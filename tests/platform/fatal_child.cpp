// Indexes past the end of a 1-based array: the runtime must end the process through its error box.
#include "platform/runtime.h"
#include "platform/values.h"

int main() {
    RuntimeInit();
    Array1<int> values(2);
    values(1) = 1;
    return values(3);
}
