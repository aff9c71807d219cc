// The site's texts in the browser's language, for every page: the landing
// page, and the programs' pages, whose modules (page/) also hand the
// catalogue to the program. The English text is the key and the fallback;
// the catalogue is the one the programs read, compiled for the language the
// browser asks for first (navigator.languages) among those the site has.
'use strict';

globalThis.WadewayLanguage = (() => {
  let catalogue = new Map();
  function tr(english) {
    return catalogue.get(english) ?? english;
  }
  // %1, %2 ... in a translated pattern; %% is one %.
  function fill(pattern, ...args) {
    return pattern.replace(/%([%1-9])/g, (m, c) => (c === '%' ? '%' : (args[c - 1] !== undefined ? String(args[c - 1]) : m)));
  }
  // A compiled catalogue (.mo, either byte order) as a map; the header,
  // contexts and plural forms are left out, as the program leaves them out.
  function readCatalogue(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let little = true;
    if (view.getUint32(0, true) !== 0x950412de) {
      if (view.getUint32(0, false) !== 0x950412de) return new Map();
      little = false;
    }
    const count = view.getUint32(8, little);
    const originals = view.getUint32(12, little);
    const translations = view.getUint32(16, little);
    const decoder = new TextDecoder('utf-8');
    const at = (table, i) => {
      const length = view.getUint32(table + i * 8, little);
      const offset = view.getUint32(table + i * 8 + 4, little);
      return decoder.decode(bytes.subarray(offset, offset + length));
    };
    const map = new Map();
    for (let i = 0; i < count; ++i) {
      const original = at(originals, i);
      const translation = at(translations, i);
      if (original && translation && !original.includes('\u0004') && !original.includes('\u0000')) {
        map.set(original, translation);
      }
    }
    return map;
  }
  // The browser's languages, each followed by its plainer form ("de-AT", "de").
  function wantedLanguages() {
    const out = [];
    for (const name of navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en']) {
      const full = String(name).replace(/-/g, '_');
      for (const form of [full, full.split('_')[0]]) if (form && !out.includes(form)) out.push(form);
    }
    return out;
  }
  // The first wanted language the site has a catalogue for; English (the
  // texts as written) ends the search.
  const catalogueFetched = (async () => {
    try {
      const have = await (await fetch('locale/languages.json')).json();
      for (const language of wantedLanguages()) {
        if (language === 'en' || language.startsWith('en_')) return null;
        if (!have.includes(language)) continue;
        const r = await fetch(`locale/${language}/LC_MESSAGES/wadeway.mo`);
        if (!r.ok) continue;
        return { language, bytes: new Uint8Array(await r.arrayBuffer()) };
      }
    } catch (e) { /* no catalogues: English */ }
    return null;
  })();
  function useCatalogue(found) {
    if (!found) return;
    catalogue = readCatalogue(found.bytes);
    document.documentElement.lang = found.language.replace(/_/g, '-');
    // The page's own static texts, marked in its HTML.
    for (const el of document.querySelectorAll('[data-tr]')) el.textContent = tr(el.textContent);
    if (document.body.dataset.title) document.title = tr(document.body.dataset.title);
  }

  // A page that has no program applies the catalogue as soon as it is here.
  if (document.currentScript && document.currentScript.hasAttribute('data-apply')) {
    catalogueFetched.then(useCatalogue);
  }

  return { tr, fill, fetched: catalogueFetched, use: useCatalogue };
})();
