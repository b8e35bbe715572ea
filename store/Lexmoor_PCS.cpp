/*
 * Defines the tables of the letters p, c and s, each with one constant-initialized entry.
 */
#include "store/Wendix.h"

constinit const TWendix WendixP[WendixPLength] = {
    {std::string_view("px", 2), "px\r[noun] \240placeholder"},
};
constinit const TWendix WendixC[WendixCLength] = {
    {std::string_view("cx", 2), "cx\r[noun] \240placeholder"},
};
constinit const TWendix WendixS[WendixSLength] = {
    {std::string_view("sx", 2), "sx\r[noun] \240placeholder"},
};
