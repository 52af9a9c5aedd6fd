// Linked into the tests of every tool, so that they open procedures through the module's own table.
#include "module/procedures.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

[[maybe_unused]] const auto kInUse = test::ProcedureTest::procedure_table = procedure_table;

}  // namespace
}  // namespace rqau
