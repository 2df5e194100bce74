// The calculation engine's functions as the program calls them. The
// program reaches the engine only through Engine(), so tests can put a
// scripted engine double in its place.
#pragma once

#include "tolmex32.h"

struct EngineApi {
    decltype(&::tqinit) tqinit;
    decltype(&::tqread) tqread;
    decltype(&::tqlims) tqlims;
    decltype(&::tqdrop) tqdrop;
    decltype(&::tqends) tqends;
    decltype(&::tqreps) tqreps;
    decltype(&::tqnums) tqnums;
    decltype(&::tqdsrn) tqdsrn;
    decltype(&::tqaver) tqaver;
    decltype(&::tqfill) tqfill;
    decltype(&::tqparm) tqparm;
    decltype(&::tqvosk) tqvosk;
    decltype(&::tqrot) tqrot;
    decltype(&::tqsetl) tqsetl;
    decltype(&::tqdun) tqdun;
    decltype(&::tqfun) tqfun;
    decltype(&::tqdapt) tqdapt;
    decltype(&::tqgsin) tqgsin;
    decltype(&::tqgsgo) tqgsgo;
    decltype(&::tqtraj) tqtraj;
    decltype(&::tqtrgo) tqtrgo;
    decltype(&::tqscf) tqscf;
    decltype(&::tqstrm) tqstrm;
    decltype(&::tqrbr) tqrbr;
    // Hands the barrier the open scenario, whose drift it screens.
    decltype(&::tqrbin) tqrbin;
    decltype(&::tqcov) tqcov;
    // The widths at or below a COV, for saying where besides the answer.
    decltype(&::tqwdrs) tqwdrs;
    decltype(&::tqsmck) tqsmck;
    decltype(&::tqsmpl) tqsmpl;
    decltype(&::tqwplt) tqwplt;
    decltype(&::tqsmex) tqsmex;
    decltype(&::tqsbck) tqsbck;
    decltype(&::tqsbin) tqsbin;
    decltype(&::tqswd) tqswd;
    decltype(&::tqdrin) tqdrin;
    decltype(&::tqdrot) tqdrot;
    decltype(&::tqsgrd) tqsgrd;
    decltype(&::tqrtrn) tqrtrn;
    decltype(&::tqsend) tqsend;
    decltype(&::tqarea) tqarea;
    // Ends the engine's work ahead when a tier 3 assessment stops part way.
    decltype(&::tqstop) tqstop;
};

// The engine library linked with the program.
const EngineApi& LinkedEngine();
// The engine in use: the linked one unless a test installed another.
const EngineApi& Engine();
// Installs a replacement (not owned); nullptr restores the linked engine.
void SetEngine(const EngineApi* api);
