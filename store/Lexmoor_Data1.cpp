/*
 * Defines the letter tables for j, k, l, n, q, u, v, w, x, y and z; kTables joins them by name, so
 * the file they sit in has no effect.
 */
#include "store/Wendix.h"

// constinit makes a table that cannot be built at compile time fail the build; should the declared
// length exceed the initializers, the remaining entries get an empty Word and a null Meaning.
constinit const TWendix WendixJ[WendixJLength] = {
    {std::string_view("jx", 2), "jx\r[noun] \240placeholder"},
};
constinit const TWendix WendixK[WendixKLength] = {
    {std::string_view("kx", 2), "kx\r[noun] \240placeholder"},
};
constinit const TWendix WendixL[WendixLLength] = {
    {std::string_view("lx", 2), "lx\r[noun] \240placeholder"},
};
constinit const TWendix WendixN[WendixNLength] = {
    {std::string_view("nx", 2), "nx\r[noun] \240placeholder"},
};
constinit const TWendix WendixQ[WendixQLength] = {
    {std::string_view("qx", 2), "qx\r[noun] \240placeholder"},
};
constinit const TWendix WendixU[WendixULength] = {
    {std::string_view("ux", 2), "ux\r[noun] \240placeholder"},
};
constinit const TWendix WendixV[WendixVLength] = {
    {std::string_view("vx", 2), "vx\r[noun] \240placeholder"},
};
constinit const TWendix WendixW[WendixWLength] = {
    {std::string_view("wx", 2), "wx\r[noun] \240placeholder"},
};
constinit const TWendix WendixX[WendixXLength] = {
    {std::string_view("xx", 2), "xx\r[noun] \240placeholder"},
};
constinit const TWendix WendixY[WendixYLength] = {
    {std::string_view("yx", 2), "yx\r[noun] \240placeholder"},
};
constinit const TWendix WendixZ[WendixZLength] = {
    {std::string_view("zx", 2), "zx\r[noun] \240placeholder"},
};
