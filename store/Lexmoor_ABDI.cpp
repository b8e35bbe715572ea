/*
 * Defines the tables of the letters a, b, d and i, each with one entry whose meaning starts with
 * the headword and a CR.
 */
#include "store/Wendix.h"

constinit const TWendix WendixA[WendixALength] = {
    {std::string_view("ax", 2), "ax\r[noun] \240placeholder"},
};
constinit const TWendix WendixB[WendixBLength] = {
    {std::string_view("bx", 2), "bx\r[noun] \240placeholder"},
};
constinit const TWendix WendixD[WendixDLength] = {
    {std::string_view("dx", 2), "dx\r[noun] \240placeholder"},
};
constinit const TWendix WendixI[WendixILength] = {
    {std::string_view("ix", 2), "ix\r[noun] \240placeholder"},
};
