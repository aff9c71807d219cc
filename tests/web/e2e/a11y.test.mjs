// The game in a real browser (Debian's chromium, headless) as assistive
// technology meets it: controls found by their role and name in chromium's
// accessibility tree, the stones' states, the toggles of the menus, what the
// window's one live region says, where the focus goes when the game hides the
// control that had it, and a turn played with the keyboard alone.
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
let page;
const pageErrors = [];

before(async () => {
  assert.ok(siteDir && existsSync(path.join(siteDir, 'index.html')), `no built site in ${siteDir}`);
  site = await startSite(siteDir);
  browser = await chromium.launch({ executablePath: browserPath, headless: true, args: ['--no-sandbox'] });
  page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  await page.goto(new URL('game.html', site.url).href);
  const openDialog = page.locator('.dialog:has(select.filelist)');
  await openDialog.waitFor({ timeout: 60000 });
  await openDialog.locator('select.filelist').selectOption({ label: 'Short Quiz.txt' });
  await openDialog.locator('.buttons button', { hasText: 'Open' }).click();
  await page.waitForFunction(
    () => [...document.querySelectorAll('.win[data-name="Wadewayfm"] .ctl-site .caption')]
      .filter((c) => c.textContent.trim() !== '').length >= 23,
    null,
    { timeout: 30000 },
  );
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const board = () => page.locator('.win[data-name="Wadewayfm"]');
const stone = (i) => board().locator(`.ctl-site[data-name="RoundButton1(${i})"]`);
// What chromium's own accessibility tree says of an element, through its
// DevTools protocol: role, name, description and the states.
let cdp;
async function spoken(locator) {
  const handle = await locator.elementHandle();
  return spokenAt(await handle.evaluate((el) => `[data-name="${el.dataset.name}"]`));
}
async function spokenAt(selector) {
  cdp ??= await page.context().newCDPSession(page);
  const { result } = await cdp.send('Runtime.evaluate', {
    expression: `document.querySelector(${JSON.stringify(selector)})`,
  });
  const { node } = await cdp.send('DOM.describeNode', { objectId: result.objectId });
  const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { backendNodeId: node.backendNodeId, fetchRelatives: false });
  const ax = nodes.find((n) => n.backendDOMNodeId === node.backendNodeId) ?? nodes[0];
  const property = (name) => ax.properties?.find((p) => p.name === name)?.value.value;
  return {
    role: ax.role?.value,
    name: ax.name?.value,
    description: ax.description?.value ?? '',
    disabled: property('disabled') === true,
    pressed: property('pressed'),
    live: property('live'),
  };
}
const announcer = '.win[data-name="Wadewayfm"] .announcer';
const focusedName = () => page.evaluate(() => document.activeElement?.closest('[data-name]')?.dataset.name
  ?? document.activeElement?.className);
// Everything the window's live region says from now on, in order.
const listen = () => page.evaluate((selector) => {
  const region = document.querySelector(selector);
  globalThis.saidAloud = [];
  new MutationObserver(() => {
    if (region.textContent) globalThis.saidAloud.push(region.textContent);
  }).observe(region, { childList: true, subtree: true, characterData: true });
}, announcer);
const literally = (text) => new RegExp(text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'));
// Waits until the live region has said words that match `pattern`.
async function heard(pattern) {
  await page.waitForFunction(
    (source) => globalThis.saidAloud.some((said) => new RegExp(source).test(said)),
    pattern.source,
    { timeout: 10000 },
  );
}
const openGamePlay = () => board().getByRole('menuitem', { name: 'Game Play', exact: true }).dispatchEvent('mousedown');
const captionOf = async (i) => (await stone(i).locator('.caption').textContent()).trim();

test('the controls are found by their role and name', async () => {
  const cases = [
    ['button', 'Start'],
    ['button', 'Quit'],
    ['button', 'Team A Wins'],
    ['button', 'Team B Wins'],
    ['button', 'No Winner'],
    ['button', 'Stop the sound'],
    ['group', 'Quizmaster controls'],
    ['group', 'Possible results'],
    ['menuitem', 'File'],
    ['menuitem', 'Game Play'],
  ];
  for (const [role, name] of cases) {
    assert.equal(await board().getByRole(role, { name, exact: true }).count(), 1, `${role} "${name}"`);
  }
  for (let i = 0; i < 23; ++i) {
    const caption = await captionOf(i);
    const node = await spoken(stone(i));
    assert.equal(node.role, 'button', `stone ${i}`);
    assert.equal(node.name, caption, `stone ${i} is named by its caption`);
    assert.equal(node.description, 'Still to play', `stone ${i}`);
    assert.equal(node.disabled, true, `stone ${i}: the board waits for Start`);
  }
  const lamp = board().getByRole('status').filter({ hasText: /Team [AB] to play/ });
  assert.equal(await lamp.count(), 1, 'the lamp is a status that says whose turn it is');
  assert.equal((await spoken(lamp)).description, 'Team A holds 0 stones, Team B holds 0');
  // What is said goes through the window's one polite live region; the
  // panels and the lamp are none of their own (each change would be heard
  // twice, and the countdown every second).
  const live = await board().locator('[aria-live]').evaluateAll(
    (els) => els.map((el) => `${el.dataset.name ?? el.className}:${el.getAttribute('aria-live')}`));
  assert.deepEqual(live, ['Lamp1:off', 'announcer:polite']);
  const region = await spokenAt(announcer);
  assert.equal(region.live, 'polite', 'chromium takes the announcer for a polite live region');

  // The spacer at the start of the menu bar is neither read nor reached.
  const spacer = board().locator('.menutitle[data-name="mnuNoName"]');
  assert.equal(await spacer.getAttribute('aria-hidden'), 'true');
  assert.equal(await spacer.getAttribute('role'), null);
  assert.equal(await spacer.evaluate((el) => el.tabIndex), -1);
  await board().getByRole('button', { name: 'Start', exact: true }).focus();
  await page.keyboard.press('F10');
  assert.equal(await page.locator('.dropdown [data-name="mnuReset"]').count(), 1, 'F10 opens File, the first menu read');
  await page.keyboard.press('Escape');
  assert.deepEqual(pageErrors, []);
});

test('the toggles of the menus say that they are toggles and whether they are on, both ways', async () => {
  const toggles = ['No Sounds', 'Auto Joggle', 'Alternate', 'Team Letters on Won Stones'];
  const checked = (name, want) => page.waitForFunction(
    ([n, w]) => [...document.querySelectorAll('.dropdown [role="menuitemcheckbox"]')]
      .some((row) => row.getAttribute('aria-label') === n && row.getAttribute('aria-checked') === w),
    [name, want],
    { timeout: 5000 },
  );
  for (const name of toggles) {
    await openGamePlay();
    const item = page.getByRole('menuitemcheckbox', { name, exact: true });
    assert.equal(await item.count(), 1, name);
    const before = await item.getAttribute('aria-checked');
    assert.match(before, /^(true|false)$/, `${name} says whether it is on`);
    const after = before === 'true' ? 'false' : 'true';
    // Chosen, it turns; chosen again, it turns back.
    for (const want of [after, before]) {
      await page.getByRole('menuitemcheckbox', { name, exact: true }).click();
      await openGamePlay();
      await checked(name, want);
    }
    await page.keyboard.press('Escape');
  }
  // Commands of the same menu are no toggles.
  await openGamePlay();
  assert.equal(await page.getByRole('menuitem', { name: 'Joggle', exact: true }).getAttribute('aria-checked'), null);
  await page.keyboard.press('Escape');
  assert.deepEqual(pageErrors, []);
});

test('a turn is played with the keyboard alone, and the stone tells its state', async () => {
  // Start from the keyboard, with a second SPACE at once: Start hides itself,
  // and the focus must not pass on to Quit, which that SPACE would press.
  await board().getByRole('button', { name: 'Start', exact: true }).focus();
  await listen();
  const seen = new Set();
  const watch = setInterval(() => focusedName().then((n) => seen.add(n), () => {}), 50);
  await page.keyboard.press('Space');
  await page.keyboard.press('Space');
  await page.waitForFunction(
    () => document.querySelector('.win[data-name="Wadewayfm"] [data-name="RoundButton1(11)"]')
      ?.getAttribute('aria-pressed') === 'true',
    null,
    { timeout: 20000 },
  );
  assert.equal((await spoken(stone(11))).description, 'Selected');
  const lamp = await board().locator('[data-name="Lamp1"]').textContent();
  const team = lamp.includes('Team A') ? 'Team A' : 'Team B';
  // The draw over, the question is asked: the live region says it, with whose
  // turn it is, and the focus is on Get Answer, the play's next step.
  const question = (await board().locator('[data-name="QuestionBox"]').textContent()).trim();
  assert.notEqual(question, '');
  await heard(literally(question));
  await heard(new RegExp(`${team} to play`));
  await page.waitForFunction(() => document.activeElement?.closest('[data-name]')?.dataset.name === 'btnAnswer',
    null, { timeout: 5000 });
  clearInterval(watch);
  assert.ok(!seen.has('Quitbtn'), `the focus never reached Quit: ${[...seen].join(', ')}`);
  assert.equal(await page.locator('.dialog').count(), 0, 'no box asks whether to quit');

  // The countdown reads as the seconds left.
  await page.waitForFunction(
    () => /seconds left/.test(document.querySelector('.win[data-name="Wadewayfm"] [data-name="AnswerBox"]')?.textContent ?? ''),
    null,
    { timeout: 5000 },
  );
  // Get Answer, then Right, with TAB and ENTER: TAB from Start's place goes
  // through the ring to Get Answer.
  const answer = board().getByRole('button', { name: 'Get Answer', exact: true });
  for (let k = 0; k < 40 && !(await answer.evaluate((el) => el === document.activeElement)); ++k) {
    await page.keyboard.press('Tab');
  }
  assert.ok(await answer.evaluate((el) => el === document.activeElement), 'TAB reaches Get Answer');
  await page.keyboard.press('Enter');
  const right = board().getByRole('button', { name: 'Right', exact: true });
  await right.waitFor({ state: 'visible' });
  for (let k = 0; k < 40 && !(await right.evaluate((el) => el === document.activeElement)); ++k) {
    await page.keyboard.press('Shift+Tab');
  }
  await page.keyboard.press('Space');
  await page.waitForFunction(
    (want) => document.querySelector('.win[data-name="Wadewayfm"] [data-name="RoundButton1(11)"]')
      ?.getAttribute('aria-description') === want,
    `Won by ${team}`,
    { timeout: 5000 },
  );
  assert.equal((await spoken(stone(11))).pressed, 'false');
  // The verdict is said, and the count of stones each team holds is told.
  await heard(literally(`${team} wins stone ${await captionOf(11)}`));
  const counts = team === 'Team A' ? 'Team A holds 1 stones, Team B holds 0' : 'Team A holds 0 stones, Team B holds 1';
  assert.equal((await spoken(board().locator('[data-name="Lamp1"]'))).description, counts);

  // TAB enters the board at its first open stone; the arrows go in board
  // order and reach the won stone too, read but not played; SPACE chooses
  // an open one.
  for (let k = 0; k < 40 && !(await stone(0).evaluate((el) => el === document.activeElement)); ++k) {
    await page.keyboard.press('Tab');
  }
  assert.ok(await stone(0).evaluate((el) => el === document.activeElement), 'TAB reaches the first stone');
  assert.ok(await stone(0).evaluate((el) => el.matches(':focus-visible')), 'the focus ring shows');
  await page.keyboard.press('ArrowRight');
  assert.ok(await stone(1).evaluate((el) => el === document.activeElement));
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  assert.ok(await stone(22).evaluate((el) => el === document.activeElement), 'round the end of the board');
  for (let k = 0; k < 12; ++k) await page.keyboard.press('ArrowRight');
  assert.ok(await stone(11).evaluate((el) => el === document.activeElement), 'the won centre stone is reached');
  const won = await spoken(stone(11));
  assert.deepEqual([won.role, won.name, won.description, won.disabled],
    ['button', await captionOf(11), `Won by ${team}`, true]);
  assert.equal(await stone(11).getAttribute('tabindex'), '0', 'it stays in the focus order');
  await page.keyboard.press('Space');
  await page.keyboard.press('ArrowRight');
  assert.ok(await stone(12).evaluate((el) => el === document.activeElement));
  assert.equal(await stone(11).getAttribute('aria-pressed'), 'false', 'SPACE on the won stone plays nothing');
  await page.keyboard.press('Space');
  await page.waitForFunction(
    () => document.querySelector('.win[data-name="Wadewayfm"] [data-name="RoundButton1(12)"]')
      ?.getAttribute('aria-pressed') === 'true',
    null,
    { timeout: 5000 },
  );

  // The stone chosen locks the board: the focus goes on to Get Answer. With
  // the focus on Right, Wrong pressed elsewhere (as the quizmaster's view
  // presses it) puts Right away: the focus goes on to the first open stone.
  const focusReaches = (name) => page.waitForFunction(
    (n) => document.activeElement?.closest('[data-name]')?.dataset.name === n, name, { timeout: 10000 });
  await focusReaches('btnAnswer');
  await page.keyboard.press('Enter');
  await right.waitFor({ state: 'visible' });
  for (let k = 0; k < 40 && !(await right.evaluate((el) => el === document.activeElement)); ++k) {
    await page.keyboard.press('Shift+Tab');
  }
  await board().getByRole('button', { name: 'Wrong', exact: true }).dispatchEvent('click');
  await heard(literally(`Wrong, stone ${await captionOf(12)} stays open`));
  await focusReaches('RoundButton1(0)');
  assert.deepEqual(pageErrors, []);
});

test('the team letters option marks the won stone', async () => {
  assert.equal(await stone(11).locator('.badge').count(), 0, 'no letter while the option is off');
  await board().getByRole('menuitem', { name: 'Game Play', exact: true }).dispatchEvent('mousedown');
  await page.getByRole('menuitemcheckbox', { name: 'Team Letters on Won Stones', exact: true }).click();
  await stone(11).locator('.badge').waitFor({ timeout: 5000 });
  assert.match(await stone(11).locator('.badge').textContent(), /^[AB]$/);
  assert.equal(await stone(12).locator('.badge').count(), 0, 'an open stone has no letter');
});
