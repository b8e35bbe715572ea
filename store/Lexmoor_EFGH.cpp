/*
 * Defines the tables of the letters e, f, g and h, each with one entry whose meaning starts with
 * the headword and a CR.
 */
#include "store/Wendix.h"

constinit const TWendix WendixE[WendixELength] = {
    {std::string_view("ex", 2), "ex\r[noun] \240placeholder"},
};
constinit const TWendix WendixF[WendixFLength] = {
    {std::string_view("fx", 2), "fx\r[noun] \240placeholder"},
};
constinit const TWendix WendixG[WendixGLength] = {
    {std::string_view("gx", 2), "gx\r[noun] \240placeholder"},
};
constinit const TWendix WendixH[WendixHLength] = {
    {std::string_view("hx", 2), "hx\r[noun] \240placeholder"},
};
