#include "cribbage_table_fixture.h"

using namespace vantrell_test;

namespace {

} // namespace
