// tests/support/FbFixture.h — temporary folders and Firebird databases for tests.
#pragma once
#include <QString>
