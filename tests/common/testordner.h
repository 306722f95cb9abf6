#pragma once

#include <QString>

// The tests' source folder, for the files that lie beside the tests. Not
// taken from __FILE__: with a compiler cache that path is relative to the
// build folder.
QString testordner();
