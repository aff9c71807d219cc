// The site in the browser's language: a German browser gets the game's
// menus, buttons, the page's own Open dialog and a message box in German,
// from the same catalogue the desktop reads; an English browser, and one
// whose language the site has no catalogue for, get the English texts as
// written.
//
// Run by ctest in the web build; the environment names the site
// (WADEWAY_SITE_DIR) and, optionally, the browser (CHROMIUM).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { startSite } from './site_server.mjs';

const siteDir = process.env.WADEWAY_SITE_DIR;
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

let site;
let browser;

before(async () => {
  assert.ok(siteDir && existsSync(path.join(siteDir, 'locale', 'languages.json')), `no built site in ${siteDir}`);
  site = await startSite(siteDir);
  browser = await chromium.launch({ executablePath: browserPath, headless: true, args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const cases = [
  {
    locale: 'de-DE',
    open: 'Öffnen', cancel: 'Abbrechen', fromComputer: 'Eine Datei von diesem Computer …',
    menus: ['Datei', 'Spielablauf', 'Hilfe'], about: 'Über', aboutText: 'Versionsgeschichte:', button: 'Richtig',
    lang: 'de',
  },
  {
    locale: 'en-GB',
    open: 'Open', cancel: 'Cancel', fromComputer: 'A file from this computer\u2026',
    menus: ['File', 'Game Play', 'Help'], about: 'About', aboutText: 'Version History:', button: 'Right',
    lang: 'en',
  },
  {
    locale: 'tlh',
    open: 'Open', cancel: 'Cancel', fromComputer: 'A file from this computer\u2026',
    menus: ['File', 'Game Play', 'Help'], about: 'About', aboutText: 'Version History:', button: 'Right',
    lang: 'en',
  },
];

for (const c of cases) {
  test(`a browser in ${c.locale} gets the game in its language`, async () => {
    const context = await browser.newContext({ locale: c.locale, viewport: { width: 1024, height: 768 } });
    const page = await context.newPage();
    const pageErrors = [];
    page.on('pageerror', (e) => pageErrors.push(String(e)));
    try {
      await page.goto(new URL('game.html', site.url).href);
      const openDialog = page.locator('.dialog:has(select.filelist)');
      await openDialog.waitFor({ timeout: 60000 });
      assert.equal(await page.evaluate(() => document.documentElement.lang), c.lang);
      const buttons = await openDialog.locator('.buttons button').allTextContents();
      assert.deepEqual(buttons.map((b) => b.trim()), [c.open, c.cancel]);
      assert.ok((await openDialog.textContent()).includes(c.fromComputer), await openDialog.textContent());
      await openDialog.locator('select.filelist').selectOption({ label: 'Short Quiz.txt' });
      await openDialog.locator('.buttons button', { hasText: c.open }).click();

      const game = page.locator('.win[data-name="Wadewayfm"]');
      await game.locator('.menubar .menutitle[data-name="mnuHelpSuite"]').waitFor({ timeout: 30000 });
      const menus = (await game.locator('.menubar .menutitle').allTextContents()).map((m) => m.trim()).filter((m) => /\w/.test(m));
      assert.deepEqual(menus, c.menus);
      assert.equal((await game.locator('.ctl[data-name="btnRight"]').textContent()).trim(), c.button);

      await game.locator('.menubar .menutitle[data-name="mnuHelpSuite"]').click();
      await page.locator('.dropdown .menuitem[data-name="mnuAbout"]').click();
      const message = page.locator('.dialog:not(:has(select.filelist))');
      await message.waitFor({ timeout: 10000 });
      assert.ok((await message.textContent()).includes(c.aboutText), await message.textContent());
      await message.locator('.buttons button', { hasText: 'OK' }).click();
      assert.deepEqual(pageErrors, []);
    } finally {
      await context.close();
    }
  });
}

// The landing page, which runs no program, in the same catalogue.
const landingCases = [
  {
    locale: 'de-DE', lang: 'de', play: 'Ein Spiel spielen', write: 'Fragen schreiben', samples: 'Beispiel-Fragendateien',
    kept: 'In diesem Browser gespeicherte Dateien', download: 'Alle gespeicherten Dateien herunterladen',
    none: 'In diesem Browser sind noch keine Fragendateien oder Einstellungen gespeichert.',
  },
  {
    locale: 'en-US', lang: 'en', play: 'Play a game', write: 'Write questions', samples: 'Sample question files',
    kept: 'Files kept in this browser', download: 'Download all kept files',
    none: 'No question files or settings are kept in this browser yet.',
  },
  {
    locale: 'tlh', lang: 'en', play: 'Play a game', write: 'Write questions', samples: 'Sample question files',
    kept: 'Files kept in this browser', download: 'Download all kept files',
    none: 'No question files or settings are kept in this browser yet.',
  },
];

for (const c of landingCases) {
  test(`a browser in ${c.locale} gets the landing page in its language`, async () => {
    const context = await browser.newContext({ locale: c.locale, viewport: { width: 1024, height: 768 } });
    const page = await context.newPage();
    const pageErrors = [];
    page.on('pageerror', (e) => pageErrors.push(String(e)));
    try {
      await page.goto(new URL('index.html', site.url).href);
      await page.waitForFunction((lang) => lang === 'en' || document.documentElement.lang === lang, c.lang);
      await page.locator('.programs .name', { hasText: c.play }).waitFor({ timeout: 10000 });
      assert.deepEqual((await page.locator('.programs .name').allTextContents()).map((t) => t.trim()), [c.play, c.write]);
      assert.equal((await page.locator('.samples h2').textContent()).trim(), c.samples);
      // The kept files' section: its page texts and the script's.
      assert.equal((await page.locator('#kept-files h2').textContent()).trim(), c.kept);
      assert.equal((await page.locator('#kept-files button.download').textContent()).trim(), c.download);
      await page.locator('#kept-files .keptstate', { hasText: c.none }).waitFor({ timeout: 10000 });
      // The sample files keep their names in every language.
      assert.deepEqual(await page.locator('.samples li a').allTextContents(), ['General Knowledge.txt', 'Short Quiz.txt']);
      assert.deepEqual(pageErrors, []);
    } finally {
      await context.close();
    }
  });
}
