// Seed inputs of the script text fuzz targets: script texts as UTF-8, one
// concern each (quoting, escape tokens, arithmetic, control flow, macros,
// sub-functions, delayed texts), for the client's command processor and
// for a client's script on the server.
#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>
#include <utility>

namespace zy::fuzz {

using ScriptSeed = std::pair<const char*, std::string_view>;

// Creates the parent folder first, because the stream does not create folders and would fail to
// open in a new corpus folder. Writes in binary mode with an explicit count, so every byte goes
// out exactly as given. That includes the UTF-8 sequences and the lone 0xFF byte of unicode.txt,
// and needs no terminating NUL in the view.
inline void WriteScriptSeed(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Commands and value forms that the client and the server share.
constexpr ScriptSeed kSharedScriptSeeds[] = {
    {"quotes.txt", "Log(hello) Log(\"a, (b)\") Log('it is',x) Log(a,b,c);Log(\"\")"},
    {"escapes.txt",
     "AddDynString(s,\"it[HY]s [LB]a[CM] b[RB] [AM] c[AT]d [QT]q[QT]\") Log(&s) "
     "Log(&s.UnSanitizeEncode) Log(&s.SanitizeEncode) Log(&s.Sanitize)"},
    {"arithmetic.txt",
     "AddDynInt(i,5) AddDynFloat(f,0.5) AddDynString(s,ab) AddDynUInt(u,7) AddDynULong(t,9) "
     "&i = &i * 3 + 2 - 1 / 2; &f += 1.25; &s + cd + \"e f\"; &s += 'g'; &u --; &t ++; "
     "&i / 0; &f -= -3; Log(&i &f &s &u &t)"},
    {"control.txt",
     "AddDynInt(i,0) while(&i < 5){ &i ++; if(&i == 3){ Log(three) } } "
     "switch(&i){4: Log(four) break; 5: Log(five) break;} "
     "if(&i > 3 && &i < 10 || &i != 7) Log(in) if(1 == 2){ Log(no) } Log(yes) return; Log(never)"},
    {"nested_loops.txt",
     "AddDynInt(i,0) AddDynInt(j,0) while(&i < 3){ &i ++; &j = 0; "
     "while(&j < 2){ &j ++; if(&j == 2){ break; } } Log(&i &j) }"},
    {"values.txt",
     "AddDynString(s,banana) Log(&s.Replace(an,AN)) Log(&s.Length) Log(&s.SubString(1,3)) "
     "AddDynString(p,\"a~b~c\") Log(&p.GetParseCount(~)) Log(&p.RandomParse(~)) "
     "AddDynString(n,file.scp) Log(&n.RemoveExt) AddDynFloat(a,1.5) Log(&a.Pow(2)) "
     "Log(&a.Max(&a.Pow(2),1)) Log(&a.Clamp(0,1)) Log(&a.Rnd(2)) Log(&a.Neg) Log(&a.Exp) "
     "AddDynInt(k,-4) Log(&k.Abs) Log(&k.Clamp(0,3))"},
    {"list.txt",
     "AddDynList(l) SetDynValueByID(l.AddTail,hero) SetDynValueByID(l.AddHead,mage) "
     "Log(&l.AddTail(x)) Log(&l.Length) Log(&l.GetHead) Log(&l.AddProperty(hp,3)) "
     "Log(&l.GetNext) Log(&l.GetAt) Log(&l.AddProperty(hp,2)) Log(&l.SetProperty(hp,7)) "
     "Log(&l.AddProperty(mp,3)) Log(&l.GetProperty(hp)) Log(&l.GetPositionInList(5,1,hp)) "
     "Log(&l.SetPropertyEnc(note,\"x&y\")) Log(&l.GetPropertyDec(note)) "
     "Log(&l.SortByProperty(hp,1)) Log(&l.Array[1]) SetDynValueByID(l.Array[0],knight) "
     "Log(&l.Exists(hero)) Log(&l.Pos(mage)) Log(&l.GetTail) Log(&l.GetPrev) "
     "Log(&l.GetCountByProp(hp,7)) Log(&l.RemoveAt(hero)) Log(&l.Randomize)"},
    {"matrix.txt",
     "AddDynMatrix(m,1|0|0|0|1|0|4|5|6) Log(&m.MatrixString) AddDynMatrix(e) "
     "AddDynString(v,1,2,3) Log(&v.x &v.y &v.z) Log(&v.Length) SetDynValueByID(v.x,9)"},
    {"time.txt",
     "AddDynULong(t) Log(&t.TimePassed) Log(&t.MinutesPassed) Log(&t.FmtShortTime) "
     "Log(&t.FmtShortTimeSecs) Log(&t.GetCurrentTime) AddDynULong(z,0) Log(&z.Randomize)"},
    {"unicode.txt", "Log(h\xC3\xA9llo w\xC3\xB6rld \xE2\x9C\x93) AddDynString(s,\xE6\x97\xA5\xE6\x9C\xAC) "
                    "Log(&s.Length) Log(\xF0\x9F\x8E\xB2 \xFF bad)"},
};

// The client's own commands: macros, the queue, the script pack, files.
constexpr ScriptSeed kClientScriptSeeds[] = {
    {"macros.txt",
     "DefMacro(Greet,\"Log(hello &ZY_PASS1 &ZY_PASS2)\") RunMacro(Greet,0,world,again) "
     "RunMacro(Greet,50) RunMacro(M,-30) RunMacroNow(@Greet) RunMacroNow(\"Log(now)\") "
     "RunCmd(\"Log(cmd)\") RunCmd(\"Log(later)\",200) Log(*Greet)"},
    {"delayed.txt", "@100 Log(x) AddDynInt(t,1) RunCmd(\"&t ++; Log(&t)\",1000)"},
    {"next_walk.txt", "RunCmd(\"Log(next)\",99999999) RunMacro(M,-5,y)"},
    {"ids.txt",
     "AddDynInt(n,10) IncrementDynValueByID(n,5) DecrementDynValueByID(n,2) "
     "DivideDynValueByID(n,3) SubtractDynValueByID(9,4,n) RandomizeDynValueByID(n,1,6) "
     "RandomizeDynValueByID(n,6) DYNSetText(n,4,2) GetDynPtrByID(n) SetDynValueByID(n,77) "
     "AddDynInt(pos,0) AddDynString(x,\"\") AddDynString(y,\"\") ParseToDyn(\"a;b;c\",pos,;,x,y) "
     "SetExternalAsciiToDyn(x) Log(&n &pos &x &y)"},
    {"queue.txt",
     "RunStartupScript(Boot) RunStartupScript(missing.scp,1) SetOnCloseScript(Log(bye)) "
     "RunCmd(Log(a),500) RemoveAllScriptsWithDelay(1,500) RunCmd(Log(b),600) "
     "RemoveAllScriptsWithDelay() IfElseValueInRange(5,1,10,Log(in),Log(out)) QuitApp()"},
    {"apostrophe.txt",
     "SetUseApostropheState(1) Log(it's here) &s = 'x'; SetUseApostropheState(0) Log('quoted)"},
    {"files.txt",
     "AddDynList(l) SetDynValueByID(l.AddTail,a) Log(&l.SaveToFile(list.txt)) "
     "Log(&l.LoadFromFile(list.txt)) RunStartupScript(../etc/passwd,2)"},
    {"comment.txt", "// a comment line\nLog(a)\n{ Log(b) }\nwhile(1 == 1){ Log(c) break; }"},
};

// What a client sends the server: at most eleven statements run, macros of
// the server run trusted.
constexpr ScriptSeed kServerScriptSeeds[] = {
    {"macros.txt", "RunMacro(M,hello) RunMacro(Greet,\"Log(hi)\") RunMacro(Count,3) RunMacro(Nope)"},
    {"runcmd.txt", "RunCmd(\"Log(a) RunCmd(Log(b))\",x,y) RunCmd(\"RunMacro(M,&ZY_PASS1)\",0,z)"},
    {"send.txt",
     "SendCmdToClient(1,M,a,b) SendCmdToClient(0,Greet) SendScriptToClient(1,Log(x)) "
     "SendScriptToPuid(1,1,Log(y)) BroadcastText(hi)"},
    {"budget.txt", "Log(1) Log(2) Log(3) Log(4) Log(5) Log(6) Log(7) Log(8) Log(9) Log(10) Log(11) Log(12)"},
    {"refused.txt",
     "SetClientAttributeValue(gold,999) DYNSetText(s,x) AddSvrTimeEvent(a,1) AddAiZone(z) Unknown(1)"},
};

// Builds two corpus folders under out. script_text gets the shared seeds plus the client seeds,
// and server_script gets the shared seeds plus the server seeds. No name repeats inside one
// folder. A repeated name would silently replace the earlier file, since each write truncates.
inline void WriteScriptSeeds(const std::filesystem::path& out) {
  // Each shared seed is written twice, once into each folder, so both targets start from the same
  // quoting, escape, arithmetic, control-flow and value texts.
  for (const std::filesystem::path& dir : {out / "script_text", out / "server_script"}) {
    for (const auto& [name, text] : kSharedScriptSeeds) WriteScriptSeed(dir / name, text);
  }
  // Client-only seeds go to script_text alone. Its macros.txt does not meet the server's
  // macros.txt, which is written to the other folder.
  for (const auto& [name, text] : kClientScriptSeeds) {
    WriteScriptSeed(out / "script_text" / name, text);
  }
  // Server-only seeds go to server_script alone. budget.txt holds twelve statements, one more than
  // the eleven the server runs, so the last one lands past the limit.
  for (const auto& [name, text] : kServerScriptSeeds) {
    WriteScriptSeed(out / "server_script" / name, text);
  }
}

}  // namespace zy::fuzz
