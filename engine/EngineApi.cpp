#include "engine/EngineApi.h"

namespace {
const EngineApi* g_engine = nullptr;
}

const EngineApi& LinkedEngine() {
    static const EngineApi api{
        ::tqinit, ::tqread, ::tqlims, ::tqdrop, ::tqends, ::tqreps, ::tqnums, ::tqdsrn,
        ::tqaver, ::tqfill, ::tqparm, ::tqvosk, ::tqrot,  ::tqsetl, ::tqdun,  ::tqfun,
        ::tqdapt, ::tqgsin, ::tqgsgo, ::tqtraj, ::tqtrgo, ::tqscf,  ::tqstrm, ::tqrbr,  ::tqrbin,
        ::tqrbcl, ::tqcov,  ::tqwdrs, ::tqsmck, ::tqsmin, ::tqsmrn, ::tqsmpl, ::tqwplt, ::tqsmex,
        ::tqsbck, ::tqsbin, ::tqswd,  ::tqdrin, ::tqdrot, ::tqsgrd, ::tqrtrn, ::tqsend, ::tqarea,
        ::tqstop};
    return api;
}

const EngineApi& Engine() { return g_engine ? *g_engine : LinkedEngine(); }

void SetEngine(const EngineApi* api) { g_engine = api; }
