// The precompiled headers of the test suites: the widget set, GoogleTest
// and the printers that make Qt values readable in failures. Qt Test stays
// out: its headers use a macro that differs between suites.
#pragma once

#include "Widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"
