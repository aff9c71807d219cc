// Every page of the site registers its service worker (sw.js), which keeps
// the whole site in the browser for use with no network. The browser looks
// for a new sw.js at each visit, past its HTTP cache; a new version is used
// from the next page opened, never by a page already open.
(() => {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;

  // Which version serves this page, and which is the newest kept.
  async function versions() {
    const registration = await navigator.serviceWorker.ready;
    const worker = registration.active;
    if (!worker) return null;
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (e) => resolve(e.data);
      worker.postMessage({ type: 'version' }, [channel.port2]);
    });
  }

  // The landing page says whether the site is kept, and when a new version
  // is ready; the programs' pages say nothing while a game runs.
  async function showState() {
    const note = document.getElementById('offline-state');
    if (!note) return;
    const v = await versions();
    if (!v) return;
    const { tr, fill } = globalThis.WadewayLanguage;
    await globalThis.WadewayLanguage.fetched;
    if (v.page && v.page !== v.newest) {
      note.textContent = fill(tr('A new version of the site (%1) is kept in this browser: ' +
        'the programs open in it from now on.'), v.newest);
    } else {
      note.textContent = fill(tr('Kept in this browser for use without a network (version %1).'), v.newest);
    }
  }

  // The worker is registered once the page has nothing else to do: its
  // install fetches and hashes the whole site, which must not compete with a
  // program's start for the network, the main thread or the processor. A
  // program's page says when its first screen is up; the worker waits a few
  // seconds more, so that the teacher's first moves there (a file opened,
  // the board drawn) do not share the machine with it either. The landing
  // page is idle once loaded.
  const kAfterFirstScreenMs = 5000;
  const whenIdle = (run) => {
    if ('requestIdleCallback' in window) requestIdleCallback(run);
    else setTimeout(run, 3000);
  };
  // With no network the look for a new version fails; the kept one serves on.
  const register = () => navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' })
    .catch((e) => console.warn('No new version of the site could be fetched:', e.message));
  if (document.getElementById('stage')) {
    window.addEventListener('wadeway-first-screen', () => setTimeout(() => whenIdle(register), kAfterFirstScreenMs),
      { once: true });
  } else {
    window.addEventListener('load', () => whenIdle(register));
  }
  window.addEventListener('load', () => {
    showState();
    navigator.serviceWorker.addEventListener('controllerchange', () => showState());
  });

  globalThis.WadewaySite = { versions };
})();
