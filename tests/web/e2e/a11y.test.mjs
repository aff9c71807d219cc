// The game in a real browser (Debian's chromium, headless) as assistive
// technology meets it: controls found by their role and name in chromium's
// accessibility tree, the stones' states, the lamp and the panels as live
// regions, and a turn played with the keyboard alone.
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
  cdp ??= await page.context().newCDPSession(page);
  const handle = await locator.elementHandle();
  const { result } = await cdp.send('Runtime.evaluate', {
    expression: `document.querySelector(${JSON.stringify(await handle.evaluate((el) => `[data-name="${el.dataset.name}"]`))})`,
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
  };
}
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
  assert.equal(await board().locator('[data-name="QuestionBox"]').getAttribute('aria-live'), 'polite');
  assert.equal(await board().locator('[data-name="AnswerBox"]').getAttribute('aria-live'), 'polite');

  // The Game Play menu holds the team letters option, unchecked.
  await board().getByRole('menuitem', { name: 'Game Play', exact: true }).dispatchEvent('mousedown');
  assert.equal(await page.getByRole('menuitem', { name: 'Team Letters on Won Stones', exact: true }).count(), 1);
  await page.keyboard.press('Escape');
  assert.deepEqual(pageErrors, []);
});

test('a turn is played with the keyboard alone, and the stone tells its state', async () => {
  // Start the draw from the keyboard and wait for the centre stone's question.
  await board().getByRole('button', { name: 'Start', exact: true }).focus();
  await page.keyboard.press('Enter');
  await page.waitForFunction(
    () => document.querySelector('.win[data-name="Wadewayfm"] [data-name="RoundButton1(11)"]')
      ?.getAttribute('aria-pressed') === 'true',
    null,
    { timeout: 20000 },
  );
  assert.equal((await spoken(stone(11))).description, 'Selected');
  const lamp = await board().locator('[data-name="Lamp1"]').textContent();
  const team = lamp.includes('Team A') ? 'Team A' : 'Team B';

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

  // TAB enters the board at its first open stone; the arrows go in board
  // order past the won one; SPACE chooses.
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
  assert.ok(await stone(12).evaluate((el) => el === document.activeElement), 'the won centre stone is passed over');
  await page.keyboard.press('Space');
  await page.waitForFunction(
    () => document.querySelector('.win[data-name="Wadewayfm"] [data-name="RoundButton1(12)"]')
      ?.getAttribute('aria-pressed') === 'true',
    null,
    { timeout: 5000 },
  );
  assert.deepEqual(pageErrors, []);
});

test('the team letters option marks the won stone', async () => {
  assert.equal(await stone(11).locator('.badge').count(), 0, 'no letter while the option is off');
  await board().getByRole('menuitem', { name: 'Game Play', exact: true }).dispatchEvent('mousedown');
  await page.getByRole('menuitem', { name: 'Team Letters on Won Stones', exact: true }).click();
  await stone(11).locator('.badge').waitFor({ timeout: 5000 });
  assert.match(await stone(11).locator('.badge').textContent(), /^[AB]$/);
  assert.equal(await stone(12).locator('.badge').count(), 0, 'an open stone has no letter');
});
