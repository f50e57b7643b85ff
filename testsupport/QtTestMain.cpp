// The main of every window test program that needs nothing before its tests.

#include "testsupport/WindowTestMain.h"

int main(int argc, char** argv)
{
    return pxr9::testing::RunWindowTests(argc, argv);
}
