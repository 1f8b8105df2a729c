#include "crazy8_table_fixture.h"
