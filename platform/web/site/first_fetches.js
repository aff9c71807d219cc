// What a program's first screen waits for, asked for as its page begins to
// be read, before the page's other scripts and modules are in: the
// program's wasm, compiled as its bytes arrive, and the site's defaults that
// the program reads at its start. The first of the page's deferred scripts
// (in its head), it runs as soon as the page is read, before the page's
// modules, which find them made; the program's name is its data-program.
'use strict';

globalThis.WadewayFirstFetches = (() => {
  const program = document.currentScript.dataset.program;

  // The program's code. A server that sends the wasm with another type than
  // application/wasm (an older school server) cannot have it compiled as it
  // arrives: it is then compiled once it is all in.
  const wasmFile = `${program}.wasm`;
  const compiled = WebAssembly.compileStreaming(fetch(wasmFile)).catch(async () => {
    const r = await fetch(wasmFile);
    if (!r.ok) throw new Error(`${wasmFile}: ${r.status}`);
    return WebAssembly.compile(await r.arrayBuffer());
  });
  compiled.catch(() => {});

  // The site's defaults (data/), listed in data/files.json. What the first
  // screen needs (the settings file, the question files the Open dialog
  // lists, the instructions) comes now; the sounds, most of the bytes, come
  // once the first screen is up (page/program_folder.js), so that they do not
  // hold the start.
  const isLater = (rel) => /\.wav$/i.test(rel);
  const fetchDefault = async (rel) => {
    const r = await fetch('data/' + rel.split('/').map(encodeURIComponent).join('/'));
    if (!r.ok) throw new Error(`data/${rel}: ${r.status}`);
    return [rel, new Uint8Array(await r.arrayBuffer())];
  };
  const list = fetch('data/files.json').then((r) => {
    if (!r.ok) throw new Error(`data/files.json: ${r.status}`);
    return r.json();
  });
  const defaults = list.then((rels) => Promise.all(rels.filter((rel) => !isLater(rel)).map(fetchDefault)));
  list.catch(() => {});
  defaults.catch(() => {});

  return { compiled, list, defaults, isLater, fetchDefault };
})();
