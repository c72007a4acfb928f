#!/usr/bin/env python3
"""Prints what a WebAssembly file holds: the size of each section, and the code
by where it comes from (the app's own rooms, SDL, the C++ library, HarfBuzz,
SQLite, FreeType, JSON), with the largest functions. Function names come from
the name section: link the bundle once more with --profiling-funcs (the link
command is `ninja -C build-web -t commands brambleton_web | tail -n 1`).
   usage: python3 bench/wasm_sizes.py FILE.wasm"""
import sys, collections, subprocess
data=open(sys.argv[1],'rb').read()
def leb(b,i):
    r=0;s=0
    while True:
        x=b[i];i+=1;r|=(x&0x7f)<<s;s+=7
        if x<0x80: return r,i
i=8; secs={}; imports=0; bodies=[]; names={}
while i<len(data):
    sid=data[i]; i+=1; size,i=leb(data,i); start=i; end=i+size
    if sid==0:
        nl,j=leb(data,i); nm=data[j:j+nl].decode(); j+=nl
        secs.setdefault('custom:'+nm,0); secs['custom:'+nm]+=size
        if nm=='name':
            while j<end:
                sub=data[j]; j+=1; ss,j=leb(data,j); se=j+ss
                if sub==1:
                    cnt,j=leb(data,j)
                    for _ in range(cnt):
                        idx,j=leb(data,j); l,j=leb(data,j); names[idx]=data[j:j+l].decode('utf8','replace'); j+=l
                j=se
    else:
        secs[{1:'type',2:'import',3:'function',4:'table',5:'memory',6:'global',7:'export',9:'elem',10:'code',11:'data',12:'datacount'}.get(sid,str(sid))]=size
        if sid==2:
            cnt,j=leb(data,i)
            for _ in range(cnt):
                l,j=leb(data,j); j+=l; l,j=leb(data,j); j+=l; kind=data[j]; j+=1
                if kind==0: _,j=leb(data,j); imports+=1
                elif kind==1: j+=1; fl,j=leb(data,j); _,j=leb(data,j); 
                elif kind==2: fl,j=leb(data,j); _,j=leb(data,j); 
                elif kind==3: j+=2
        if sid==10:
            cnt,j=leb(data,i)
            for k in range(cnt):
                sz,j2=leb(data,j); bodies.append((imports+k, j2-j+sz)); j=j2+sz
    i=end
print("sections:", {k:v for k,v in secs.items()})
def demangle(ns):
    out=subprocess.run(['c++filt'],input='\n'.join(ns),capture_output=True,text=True).stdout.split('\n')
    return out
ids=[b[0] for b in bodies]; dm=demangle([names.get(x,'?') for x in ids])
groups=collections.Counter(); top=[]
for (idx,sz),n in zip(bodies,dm):
    if n.startswith('bram::'): g='bram::'+n.split('::')[1].split('(')[0] if n.count('::')>1 else 'bram'
    elif 'nlohmann' in n[:200]: g='nlohmann'
    elif n.startswith('std::') or n.startswith('void std::') or 'std::__2' in n[:60]: g='std'
    elif n.startswith('sqlite3') : g='sqlite'
    elif n.startswith('FT_') or n.startswith('ft_') or n.startswith('tt_') or n.startswith('TT_') or n.startswith('cff') or n.startswith('ps_') or n.startswith('af_') or n.startswith('gray_') or n.startswith('T1') or n.startswith('t1') : g='freetype'
    elif n.startswith('hb_') or 'OT::' in n or 'AAT::' in n or 'CFF::' in n or n.startswith('hb'): g='harfbuzz'
    elif n.startswith('SDL') or n.startswith('GLES2') or n.startswith('Emscripten'): g='SDL'
    else: g='other'
    groups[g]+=sz; top.append((sz,n[:120]))
tot=sum(groups.values())
print("code total", tot)
for g,v in groups.most_common(30): print(f"{v:9d} {100*v/tot:5.1f}% {g}")
top.sort(reverse=True)
for sz,n in top[:25]: print(sz,n)
