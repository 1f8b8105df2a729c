#pragma once

// The card notation moved to the shared test folder; kept here for existing includes.
#include "../common/TestCards.h"
