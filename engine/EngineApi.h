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
    // Computes the next class of the run whose drift the barrier screens.
    decltype(&::tqrbcl) tqrbcl;
    decltype(&::tqcov) tqcov;
    // The widths at or below a COV, for saying where besides the answer.
    decltype(&::tqwdrs) tqwdrs;
    decltype(&::tqsmck) tqsmck;
    // Hands the engine the scenario the sampling runs; counts the runs it lacks.
    decltype(&::tqsmin) tqsmin;
    // Computes and keeps one of the runs the sampling lacks.
    decltype(&::tqsmrn) tqsmrn;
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
    // Ends the engine's work ahead when a multiple application assessment
    // stops part way.
    decltype(&::tqstop) tqstop;
};

// The engine library linked with the program.
const EngineApi& LinkedEngine();
// The engine in use: the linked one unless a test installed another.
const EngineApi& Engine();
// Installs a replacement (not owned); nullptr restores the linked engine.
void SetEngine(const EngineApi* api);
