/*
 * Defines the tables of the letters m, o, r and t, each with one entry whose meaning starts with
 * the headword and a CR.
 */
#include "store/Wendix.h"

constinit const TWendix WendixM[WendixMLength] = {
    {std::string_view("mx", 2), "mx\r[noun] \240placeholder"},
};
constinit const TWendix WendixO[WendixOLength] = {
    {std::string_view("ox", 2), "ox\r[noun] \240placeholder"},
};
constinit const TWendix WendixR[WendixRLength] = {
    {std::string_view("rx", 2), "rx\r[noun] \240placeholder"},
};
constinit const TWendix WendixT[WendixTLength] = {
    {std::string_view("tx", 2), "tx\r[noun] \240placeholder"},
};
