// The program that a layer of the platform is linked into alone, whole,
// with the layers beneath it (cmake/layer_checks.cmake). It never runs: the
// link is the check. The program's resources, which every executable
// carries, are the one thing it supplies.
#include "resources/dialog_template.h"

namespace platform::resources {

const ResourceTable kProgramResources{nullptr, 0};

}  // namespace platform::resources

int main() { return 0; }
